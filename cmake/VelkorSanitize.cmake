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
endif()
