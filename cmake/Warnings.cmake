# Warnings for our own code; third-party headers come in as system headers and stay quiet.
add_library(dh_warnings INTERFACE)
target_compile_options(dh_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Wformat=2)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(dh_warnings INTERFACE -Wmisleading-indentation -Wduplicated-cond -Wlogical-op)
endif()

# dh_add_library(name SOURCES...): a static library of ours with the warnings on, in the layer of
# its folder (cmake/Layers.cmake).
function(dh_add_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PRIVATE dh_warnings)
  dh_use_layer(${name})
endfunction()
