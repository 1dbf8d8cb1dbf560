#include "config/path_rules.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The length of the character that starts at text[at]: a UTF-8 lead byte with the continuation
// bytes that follow it (as many as it announces), any other byte alone.
std::size_t CharacterLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t announced = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        announced = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        announced = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        announced = 4;
    std::size_t length = 1;
    while (length < announced && at + length < text.size() &&
           (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

}  // namespace

PathParts SplitPath(std::string_view path)
{
    PathParts parts;
    std::string_view rest = path;
    if (path.size() >= 2 && path[1] == ':' && static_cast<unsigned char>(path[0]) < 0x80) {
        parts.drive = std::string(path.substr(0, 2));
        rest = path.substr(2);
    }

    std::size_t directoryEnd = 0;  // just past the last separator
    std::size_t lastDot = std::string_view::npos;
    for (std::size_t at = 0; at < rest.size(); at += CharacterLength(rest, at)) {
        if (IsSeparator(rest[at])) {
            directoryEnd = at + 1;
            lastDot = std::string_view::npos;  // only a '.' after the directory counts
        } else if (rest[at] == '.') {
            lastDot = at;
        }
    }
    parts.directory = std::string(rest.substr(0, directoryEnd));
    const std::size_t nameEnd = lastDot == std::string_view::npos ? rest.size() : lastDot;
    parts.baseName = std::string(rest.substr(directoryEnd, nameEnd - directoryEnd));
    parts.extension = std::string(rest.substr(nameEnd));
    return parts;
}

std::string MakePath(std::string_view drive, std::string_view directory, std::string_view baseName,
                     std::string_view extension)
{
    std::string path;
    if (!drive.empty()) {
        path += drive.front();
        path += ':';
    }
    if (!directory.empty()) {
        path += directory;
        if (!IsSeparator(directory.back())) {
            const bool backslashesOnly = directory.find('/') == std::string_view::npos &&
                                         directory.find('\\') != std::string_view::npos;
            path += backslashesOnly ? '\\' : '/';
        }
    }
    path += baseName;
    if (!extension.empty()) {
        if (extension.front() != '.')
            path += '.';
        path += extension;
    }
    return path;
}
