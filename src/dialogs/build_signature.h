#pragma once
// The build-level signature that the program's executable carries near its end:
//   "@#Kelmerstandhoff" [vendor text] ":" version "#@" [blanks] description NUL
// It is searched in 256-byte blocks aligned to the end of the file, from the last block towards
// the first; in each block only the first marker is examined, and a signature that leads nowhere
// sends the search to the block before. The bytes in front of the first whole block (the file
// size modulo 256) are never searched.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::size_t kSignatureBlockSize = 256;
inline constexpr std::string_view kSignatureMarker = "@#Kelmerstandhoff";

struct BuildSignature {
    std::string version;
    std::string description;

    bool operator==(const BuildSignature&) const = default;
};

// The signature of one block, if its first marker begins a complete one.
std::optional<BuildSignature> FindSignatureInBlock(std::span<const unsigned char> block);

// The search over bytes held in memory, as if they were a file's contents.
std::optional<BuildSignature> FindBuildSignatureInBytes(std::span<const unsigned char> bytes);

// The search over a file: the file opened is the name and extension of filePath in the directory
// of programPath (with the program's own path for both, the program's executable). Returns 1 and
// the texts found (into whichever of version and description is given), or 0 and leaves them
// empty when the file cannot be read, is shorter than one block or holds no complete signature.
int FindBuildSignature(const std::string& programPath, const std::string& filePath, std::string* version,
                       std::string* description);
