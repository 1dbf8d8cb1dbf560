# Installs the build tree into a scratch directory, stripped, and checks that the installed
# monitor program still ends with its build-level signature.
#   cmake -DBUILD_DIR=<build tree> -DSCRATCH=<directory> -DEXPECTED=<signature text> -P installed_signature_check.cmake
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${SCRATCH}" --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
set(program "${SCRATCH}/bin/tarvikrm")
file(SIZE "${program}" size)
string(LENGTH "${EXPECTED}" length)
math(EXPR offset "${size} - ${length} - 1")
file(READ "${program}" tail OFFSET ${offset} HEX)
string(HEX "${EXPECTED}" expected_hex)
file(REMOVE_RECURSE "${SCRATCH}")
if(NOT tail STREQUAL "${expected_hex}00")
  message(FATAL_ERROR "the stripped, installed program does not end with \"${EXPECTED}\" and its zero byte")
endif()
