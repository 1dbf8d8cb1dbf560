# The build-level signature of a program (see AppendBuildSignature.cmake): appended after every
# link, and again after installing, since stripping rewrites the file without it.
set(TARVIK_APPEND_SIGNATURE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/AppendBuildSignature.cmake")

function(tarvik_add_build_signature target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DFILE=$<TARGET_FILE:${target}>" "-DVERSION=${TARVIK_SIGNATURE_VERSION}"
            "-DDESCRIPTION=${TARVIK_SIGNATURE_DESCRIPTION}" -P "${TARVIK_APPEND_SIGNATURE_SCRIPT}"
    COMMENT "Build-level signature for ${target}"
    VERBATIM)
endfunction()

# Call after the install(TARGETS) rule of target, with the same destination and install
# component, so that installing only that component (and packaging it) signs the program too.
function(tarvik_install_build_signature target destination component)
  if(IS_ABSOLUTE "${destination}")
    set(directory "\$ENV{DESTDIR}${destination}")
  else()
    set(directory "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}")
  endif()
  install(CODE "
    execute_process(
      COMMAND \"${CMAKE_COMMAND}\" \"-DFILE=${directory}/$<TARGET_FILE_NAME:${target}>\"
              \"-DVERSION=${TARVIK_SIGNATURE_VERSION}\" \"-DDESCRIPTION=${TARVIK_SIGNATURE_DESCRIPTION}\"
              -P \"${TARVIK_APPEND_SIGNATURE_SCRIPT}\"
      COMMAND_ERROR_IS_FATAL ANY)"
    COMPONENT ${component})
endfunction()
