#include "calllog/call_log_file.h"

#include "calllog/call_log_csv.h"
#include "platform/os/careful_file.h"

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
    if (AppendToFile(path, CallLogHeader(), line))
        return true;
    ++lost_;
    return false;
}
