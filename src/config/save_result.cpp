#include "config/save_result.h"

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
    std::fprintf(stderr, "tarvikrm: kann %s nicht speichern: %s: %s\n", what, path.c_str(), result.Reason().c_str());
}
