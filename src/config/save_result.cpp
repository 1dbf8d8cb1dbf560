#include "config/save_result.h"

#include "platform/os/ui_text.h"

#include <cstdio>
#include <cstring>

std::string SaveResult::Reason() const
{
    return saved() ? std::string() : std::string(std::strerror(error_));
}

void SayWhenNotSaved(const SaveResult& result, const char* what, const std::string& path)
{
    if (result)
        return;
    const std::string line = FillIn(UiText("SaveResult", "kann %1 nicht speichern: %2: %3"),
                                    {TranslatedUiText("SaveResult", what), path, result.Reason()});
    std::fprintf(stderr, "tarvikrm: %s\n", line.c_str());
}
