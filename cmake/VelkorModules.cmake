# Include roots. Sources include by paths from src/ ("core/util/files.h",
# "sim/virtual_host.h"), but no target gets src/ itself: each module has a
# root of its own in the build tree that holds only a link to its own folder,
# and hands it on to whatever links the module. So the core cannot include
# the simulator, the platform layer or the skin engine (it links none of
# them), and a test, tool or benchmark sees exactly the modules it links.
# scripts/check-layers.sh states the same rule over the #include lines.
#
# velkor_include_root(target folder scope): `folder` is relative to src/.
function(velkor_include_root target folder scope)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# velkor_module(name dir...): a static library from every source in the
# given folders (relative to this CMakeLists), with its own include root.
function(velkor_module name)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A module whose first sources have not landed yet.
    add_library(${name} INTERFACE)
    velkor_include_root(${name} ${folder} INTERFACE)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  velkor_include_root(${name} ${folder} PUBLIC)
  velkor_warnings(${name})
endfunction()

# velkor_module_link(name deps...): link a module to the modules it builds on,
# whether or not it has sources yet.
function(velkor_module_link name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
