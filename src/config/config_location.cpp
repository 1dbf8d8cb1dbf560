#include "config/config_location.h"

#include "platform/os/program_path.h"

std::string DefaultConfigFilePath(const std::string& programPath)
{
    const std::string directory = DirectoryOfPath(programPath);
    std::string baseName = programPath.substr(directory.size());
    if (const auto dot = baseName.rfind('.'); dot != std::string::npos)
        baseName.erase(dot);
    return directory + baseName + ".INI";
}
