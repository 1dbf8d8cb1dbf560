#include "careful_read.h"

#include "platform/os/atomic_file.h"

#include <cerrno>
#include <cstring>

bool ReadNamedFile(const std::string& path, std::size_t limit, std::string& contents, std::string& error)
{
    if (ReadRegularFile(path, limit, contents))
        return true;
    if (errno == EFBIG)
        error = path + ": larger than " + std::to_string(limit / 1024) + " KiB";
    else if (errno == EINVAL)
        error = path + ": not a regular file";
    else
        error = path + ": cannot read: " + std::strerror(errno);
    return false;
}
