#pragma once
// Result codes keep the numbers of the original system's base services, so that a result means
// the same thing wherever it is logged, compared or shown.
#include <cstdint>

namespace os2 {
using Result = std::uint32_t;

inline constexpr Result NO_ERROR = 0;
inline constexpr Result ERROR_FILE_NOT_FOUND = 2;
inline constexpr Result ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr Result ERROR_ACCESS_DENIED = 5;
inline constexpr Result ERROR_INVALID_HANDLE = 6;
inline constexpr Result ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr Result ERROR_GEN_FAILURE = 31;
inline constexpr Result ERROR_INVALID_PARAMETER = 87;
inline constexpr Result ERROR_BROKEN_PIPE = 109;
inline constexpr Result ERROR_BUFFER_OVERFLOW = 111;  // a request too long for its buffer
inline constexpr Result ERROR_INVALID_NAME = 123;
inline constexpr Result ERROR_INVALID_LIST_FORMAT = 153;
inline constexpr Result ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr Result ERROR_BAD_PIPE = 230;
inline constexpr Result ERROR_PIPE_BUSY = 231;
inline constexpr Result ERROR_NO_DATA = 232;
inline constexpr Result ERROR_PIPE_NOT_CONNECTED = 233;
inline constexpr Result ERROR_MORE_DATA = 234;
inline constexpr Result ERROR_TIMEOUT = 640;
}  // namespace os2
