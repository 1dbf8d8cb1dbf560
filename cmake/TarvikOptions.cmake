# One interface target carries the language standard, the warnings and the sanitizers, so that
# every target of the project is built alike.
add_library(tarvik_options INTERFACE)
target_compile_features(tarvik_options INTERFACE cxx_std_20)
set_target_properties(tarvik_options PROPERTIES INTERFACE_CXX_EXTENSIONS OFF)
target_compile_options(tarvik_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wcast-align -Wformat=2 -Wimplicit-fallthrough -Wmissing-declarations)
if(TARVIK_WERROR)
  target_compile_options(tarvik_options INTERFACE -Werror)
endif()
if(TARVIK_SANITIZE)
  target_compile_options(tarvik_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined)
  target_link_options(tarvik_options INTERFACE -fsanitize=address,undefined)
endif()
if(TARVIK_FUZZ)
  # Coverage for libFuzzer in every library; only the fuzz programs link its main.
  target_compile_options(tarvik_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
set(CMAKE_CXX_EXTENSIONS OFF)

# tarvik_core must stay free of Qt: refuse to configure when one of its files includes a Qt header
# or sits in a qt/ folder, where only Qt code belongs.
function(tarvik_forbid_qt target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE relative)
    if(relative MATCHES "(^|/)qt/")
      message(FATAL_ERROR "${target} must not use Qt, but ${path} is in a qt/ folder")
    endif()
    if(EXISTS "${path}")
      file(STRINGS "${path}" qt_includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt|Qt)")
      if(qt_includes)
        message(FATAL_ERROR "${target} must not use Qt, but ${path} includes: ${qt_includes}")
      endif()
    endif()
  endforeach()
endfunction()

# The Qt target holds only the files of qt/ folders, so that the tree shows which code is Qt.
function(tarvik_require_qt_folders target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE relative)
    if(EXISTS "${path}" AND NOT relative MATCHES "(^|/)qt/")
      message(FATAL_ERROR "${target} is Qt code, but ${path} is outside a qt/ folder")
    endif()
  endforeach()
endfunction()
