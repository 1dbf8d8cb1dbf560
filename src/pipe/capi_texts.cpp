#include "pipe/capi_texts.h"

#include "platform/os/program_path.h"
#include "platform/os/ui_text.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// Lines are read up to 1022 characters; a longer line goes on as the next one.
constexpr int kLineBufferSize = 1024 - 1;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

std::string TextFromOpenFile(std::int32_t code, std::FILE* file)
{
    std::string result = CapiCodeText(code);
    char line[kLineBufferSize];
    while (std::fgets(line, sizeof line, file)) {
        const unsigned long number = std::strtoul(line, nullptr, 16);
        if (static_cast<std::uint32_t>(number) != static_cast<std::uint32_t>(code))
            continue;
        const std::string_view rest = std::string_view(line).size() > 5 ? std::string_view(line).substr(5)
                                                                         : std::string_view();
        result += ": ";
        result += rest;
        break;
    }
    if (result.size() > kCapiTextLimit)
        result.resize(kCapiTextLimit);
    return result;
}

}  // namespace

std::string CapiCodeText(std::int32_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(code));
    return text;
}

std::string CapiTextFromBytes(std::int32_t code, const std::string& bytes)
{
    if (bytes.empty())
        return CapiCodeText(code);
    // The file's bytes read as the file itself would be, line by line.
    FilePointer file(fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r"));
    if (!file)
        return CapiCodeText(code);
    return TextFromOpenFile(code, file.get());
}

std::vector<std::string> ErrorTextFileCandidates(const std::string& programPath)
{
    // In each place the file of the user's language first, then the German one.
    const std::vector<std::string> names = UiFileNames(kErrorTextFileName);
    std::vector<std::string> candidates = names;
    const std::string directory = DirectoryOfPath(programPath);
    for (const std::string& place : {directory, InstalledDataDirectory(directory)}) {
        if (place.empty())
            continue;
        for (const std::string& name : names)
            candidates.push_back(place + name);
    }
    return candidates;
}

std::string WithoutLineEnds(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        if (c != '\n' && c != '\r')
            shown += c;
    }
    return shown;
}
