#include "platform/os/program_path.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>

std::string QueryProgramPath()
{
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string DirectoryOfPath(const std::string& path)
{
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string InstalledDataDirectory(const std::string& programDirectory)
{
    if (programDirectory.empty())
        return {};
    const std::filesystem::path data = std::filesystem::path(programDirectory) / TARVIK_DATA_DIR_FROM_BIN / "";
    return data.lexically_normal().string();
}

void AddSearchDirectory(std::vector<std::string>& path, std::string directory)
{
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    if (!directory.empty() && std::find(path.begin(), path.end(), directory) == path.end())
        path.push_back(std::move(directory));
}
