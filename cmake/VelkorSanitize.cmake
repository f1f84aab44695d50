if(VELKOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VELKOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELKOR_FUZZ needs clang (libFuzzer)")
  endif()
  # Every library gets coverage instrumentation; only fuzz targets link the
  # libFuzzer main.
  add_compile_options(-fsanitize=fuzzer-no-link)
  # A fuzzer finds what it finds by runs per second: with the sanitizers and
  # the coverage hooks, unoptimised code runs about five times slower.
  add_compile_options($<$<CONFIG:Debug>:-O1>)
  # Hot loops with nothing to find keep out of the coverage hooks (see the
  # list). The compiler reads the list through a copy named for its content:
  # a compiler cache knows the list only by its path, and would otherwise
  # hand back objects built with an older list.
  set(ignore ${PROJECT_SOURCE_DIR}/fuzz/coverage_ignore.txt)
  file(SHA1 ${ignore} ignore_hash)
  string(SUBSTRING ${ignore_hash} 0 12 ignore_hash)
  set(ignore_copy ${CMAKE_BINARY_DIR}/coverage_ignore-${ignore_hash}.txt)
  configure_file(${ignore} ${ignore_copy} COPYONLY)
  add_compile_options(-fsanitize-coverage-ignorelist=${ignore_copy})
endif()
