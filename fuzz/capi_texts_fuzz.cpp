// The CAPI error text file, which anyone may edit. The text shown for a code is that code in hex,
// then at most the text of its line, never longer than a row holds.
//
// Input: four bytes of the code (little-endian), then the file.
#include "fuzz_support.h"

#include "pipe/capi_texts.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const auto code = static_cast<std::int32_t>(static_cast<std::uint32_t>(data[0]) | data[1] << 8 |
                                                data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24);
    const std::string text = CapiTextFromBytes(code, std::string(AsText(data + 4, size - 4)));
    char hex[16];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(code));
    FUZZ_CHECK(text.starts_with(hex));
    FUZZ_CHECK(text.size() <= kCapiTextLimit);
    FUZZ_CHECK(text.size() == std::string_view(hex).size() || text.substr(std::string_view(hex).size(), 2) == ": ");

    const std::string shown = WithoutLineEnds(text);
    FUZZ_CHECK(shown.find_first_of("\r\n") == std::string::npos);
    return 0;
}
