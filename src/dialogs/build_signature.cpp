#include "dialogs/build_signature.h"

#include "platform/os/careful_file.h"
#include "platform/os/program_path.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace {

using Block = std::span<const unsigned char>;

constexpr std::string_view kVersionEnd = "#@";

std::string_view AsText(Block bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Walks the blocks from the end towards the start; readBlock fills a block at an offset and says
// whether it could.
std::optional<BuildSignature> SearchBlocks(std::size_t size,
                                           const std::function<bool(std::size_t offset, unsigned char* block)>& readBlock)
{
    unsigned char block[kSignatureBlockSize];
    for (std::size_t end = size; end >= kSignatureBlockSize; end -= kSignatureBlockSize) {
        if (!readBlock(end - kSignatureBlockSize, block))
            return std::nullopt;
        if (auto found = FindSignatureInBlock(Block(block, sizeof block)))
            return found;
    }
    return std::nullopt;
}

// The program's own file, searched block by block and never held whole, so it needs no cap; a
// program file is whoever installed it, as the program itself is.
constexpr OutsideFileLimits kProgramFileLimits{SIZE_MAX, OutsideFileLimits::Larger::refused,
                                               OutsideFileLimits::Owner::anyone};

}  // namespace

std::optional<BuildSignature> FindSignatureInBlock(Block block)
{
    const std::string_view text = AsText(block);
    // Only a marker that stands in the block whole counts.
    const std::size_t start = text.find(kSignatureMarker);
    if (start == std::string_view::npos)
        return std::nullopt;
    // The signature is the zero-terminated text from the marker on; one that runs to the end of
    // the block without its zero byte is incomplete.
    const std::size_t terminator = text.find('\0', start);
    if (terminator == std::string_view::npos)
        return std::nullopt;
    const std::string_view signature = text.substr(start, terminator - start);

    const std::size_t colon = signature.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::size_t versionEnd = signature.find(kVersionEnd, colon + 1);
    if (versionEnd == std::string_view::npos)
        return std::nullopt;
    std::size_t descriptionStart = versionEnd + kVersionEnd.size();
    while (descriptionStart < signature.size() && signature[descriptionStart] == ' ')
        ++descriptionStart;
    return BuildSignature{std::string(signature.substr(colon + 1, versionEnd - colon - 1)),
                          std::string(signature.substr(descriptionStart))};
}

std::optional<BuildSignature> FindBuildSignatureInBytes(Block bytes)
{
    return SearchBlocks(bytes.size(), [bytes](std::size_t offset, unsigned char* block) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), kSignatureBlockSize, block);
        return true;
    });
}

int FindBuildSignature(const std::string& programPath, const std::string& filePath, std::string* version,
                       std::string* description)
{
    if (version)
        version->clear();
    if (description)
        description->clear();
    // The name and extension of filePath: what follows its directory.
    const std::string path = DirectoryOfPath(programPath) + filePath.substr(DirectoryOfPath(filePath).size());
    OutsideFile file;
    if (!OpenOutsideFile(path, kProgramFileLimits, file))
        return 0;
    const auto size = static_cast<std::size_t>(file.Status().st_size);
    const auto found = SearchBlocks(size, [&file](std::size_t offset, unsigned char* block) {
        std::string bytes;
        if (!file.Read(bytes, static_cast<off_t>(offset), kSignatureBlockSize) || bytes.size() != kSignatureBlockSize)
            return false;
        std::copy(bytes.begin(), bytes.end(), block);
        return true;
    });
    if (!found)
        return 0;
    if (version)
        *version = found->version;
    if (description)
        *description = found->description;
    return 1;
}
