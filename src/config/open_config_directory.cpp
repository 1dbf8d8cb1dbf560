#include "config/open_config_directory.h"

#include "platform/os/careful_file.h"
#include "platform/os/ui_text.h"

#include <cstdio>

std::string OpenConfigDirectoryNotice(const std::string& configFilePath)
{
    const std::string directory = ParentDirectory(configFilePath);
    if (!OthersCanWriteDirectory(directory))
        return {};
    return FillIn(UiText("OpenConfigDirectory", "andere Benutzer dürfen in %1 schreiben und können dort die "
                                                "Konfiguration ändern, auch wohin das Verbindungsprotokoll "
                                                "geht ([Log] File)"),
                  {directory});
}

void SayWhenOthersCanChangeConfiguration(const std::string& configFilePath)
{
    const std::string notice = OpenConfigDirectoryNotice(configFilePath);
    if (!notice.empty())
        std::fprintf(stderr, "tarvikrm: %s\n", notice.c_str());
}
