#include "config/config_location.h"

#include <unistd.h>

#include <array>

std::string QueryProgramPath()
{
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string DefaultConfigFilePath(const std::string& programPath)
{
    const auto slash = programPath.find_last_of("\\/");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string directory = programPath.substr(0, nameStart);
    std::string baseName = programPath.substr(nameStart);
    if (const auto dot = baseName.rfind('.'); dot != std::string::npos)
        baseName.erase(dot);
    return directory + baseName + ".INI";
}
