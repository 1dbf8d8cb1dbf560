# Appends the build-level signature to a program file, so that it fills the file's last 256-byte
# block: blanks, then "@#Kelmerstandhoff:<version>#@<description>" and its zero byte at the very
# end. No other marker can then stand before it in that block.
#
# Run as a script:  cmake -DFILE=<program> -DVERSION=<text> -DDESCRIPTION=<text> -P AppendBuildSignature.cmake
# A file whose last block already is the signature is left alone, so the step may run again after
# a build, at install time and after stripping.
foreach(variable FILE VERSION DESCRIPTION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "AppendBuildSignature: ${variable} is not set")
  endif()
endforeach()
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "AppendBuildSignature: no file ${FILE}")
endif()

set(block_size 256)
set(signature "@#Kelmerstandhoff:${VERSION}#@${DESCRIPTION}")
string(LENGTH "${signature}" signature_length)
if(signature_length GREATER_EQUAL block_size)
  message(FATAL_ERROR "AppendBuildSignature: the signature must fit one ${block_size}-byte block with its zero byte")
endif()
if(signature MATCHES "[^ -~]")
  message(FATAL_ERROR "AppendBuildSignature: the signature must be printable ASCII")
endif()

# The expected last block in hex: blanks (0x20), the signature, the zero byte.
math(EXPR blank_count "${block_size} - ${signature_length} - 1")
string(REPEAT "20" ${blank_count} expected_block)
string(HEX "${signature}" signature_hex)
string(APPEND expected_block "${signature_hex}00")

function(read_last_block file result)
  file(SIZE "${file}" size)
  if(size LESS block_size)
    set(${result} "" PARENT_SCOPE)
    return()
  endif()
  math(EXPR offset "${size} - ${block_size}")
  file(READ "${file}" block OFFSET ${offset} LIMIT ${block_size} HEX)
  set(${result} "${block}" PARENT_SCOPE)
endfunction()

read_last_block("${FILE}" last_block)
if(last_block STREQUAL expected_block)
  return()
endif()

# CMake strings cannot hold the zero byte, so the shell's printf writes the block; appending in
# place keeps the file's permissions.
math(EXPR text_width "${block_size} - 1")
execute_process(
  COMMAND sh -c "printf '%${text_width}s\\000' \"$1\" >> \"$2\"" sh "${signature}" "${FILE}"
  RESULT_VARIABLE append_result)
read_last_block("${FILE}" last_block)
if(NOT append_result EQUAL 0 OR NOT last_block STREQUAL expected_block)
  message(FATAL_ERROR "AppendBuildSignature: could not append the signature to ${FILE}")
endif()
