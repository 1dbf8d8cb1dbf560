#include "careful_read.h"

#include "platform/os/careful_file.h"

#include <cerrno>
#include <cstring>

bool ReadNamedFile(const std::string& path, std::size_t limit, std::string& contents, std::string& error)
{
    // The files are the user's own choice on the command line, but may lie where others write.
    if (ReadOutsideFile(path, OutsideFileLimits{.largest = limit}, contents))
        return true;
    if (errno == EFBIG)
        error = path + ": larger than " + std::to_string(limit / 1024) + " KiB";
    else if (errno == EINVAL)
        error = path + ": not a regular file";
    else if (errno == EACCES)
        error = path + ": refused, it belongs to another user and others can write its directory";
    else
        error = path + ": cannot read: " + std::strerror(errno);
    return false;
}
