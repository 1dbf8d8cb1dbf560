#include "calllog/call_log_file.h"

#include "calllog/call_log_csv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::string CallLogPath(std::string_view logFile, std::string_view configFilePath)
{
    if (logFile.empty() || logFile.front() == '/')
        return std::string(logFile);
    const auto slash = configFilePath.rfind('/');
    if (slash == std::string_view::npos)
        return std::string(logFile);
    return std::string(configFilePath.substr(0, slash + 1)) + std::string(logFile);
}

bool CallLogFile::Append(const std::string& path, std::string_view line)
{
    const int file = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (file < 0) {
        ++lost_;
        return false;
    }
    struct stat status {};
    std::string bytes;
    if (::fstat(file, &status) == 0 && status.st_size == 0)
        bytes = CallLogHeader();
    bytes += line;
    ssize_t written;
    do
        written = ::write(file, bytes.data(), bytes.size());
    while (written < 0 && errno == EINTR);
    ::close(file);
    if (written != static_cast<ssize_t>(bytes.size())) {
        ++lost_;
        return false;
    }
    return true;
}
