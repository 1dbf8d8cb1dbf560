// The search for the build-level signature in a file. Read from a file or from the same bytes in
// memory, the search finds the same; and a signature made of what was found, put in a block of
// its own at the end, is what the search finds there.
#include "fuzz_support.h"

#include "dialogs/build_signature.h"

#include <vector>

namespace {

void CheckFoundAgainInALastBlock(std::span<const unsigned char> bytes, const BuildSignature& found)
{
    const std::string signature =
        std::string(kSignatureMarker) + ":" + found.version + "#@" + found.description + '\0';
    if (signature.size() > kSignatureBlockSize)
        return;
    std::vector<unsigned char> file(bytes.begin(), bytes.end());
    file.insert(file.end(), signature.begin(), signature.end());
    file.resize(file.size() + kSignatureBlockSize - signature.size());
    FUZZ_CHECK(FindBuildSignatureInBytes(file) == found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const unsigned char> bytes(data, size);
    const auto inMemory = FindBuildSignatureInBytes(bytes);

    WriteScratchFile(AsText(data, size));
    std::string version = "unchanged";
    std::string description = "unchanged";
    const int found = FindBuildSignature(ScratchFilePath(), ScratchFilePath(), &version, &description);
    FUZZ_CHECK(found == (inMemory ? 1 : 0));
    if (!inMemory) {
        FUZZ_CHECK(version.empty() && description.empty());
        return 0;
    }
    FUZZ_CHECK(version == inMemory->version && description == inMemory->description);
    FUZZ_CHECK(version.find('\0') == std::string::npos && description.find('\0') == std::string::npos);
    CheckFoundAgainInALastBlock(bytes, *inMemory);
    return 0;
}
