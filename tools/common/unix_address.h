#pragma once
// The address of a Unix socket at path; a path that does not fit is cut, so callers check its
// length first (options and pipe names are checked where they are read).
#include <sys/socket.h>
#include <sys/un.h>

#include <string_view>

inline sockaddr_un UnixSocketAddress(std::string_view path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}
