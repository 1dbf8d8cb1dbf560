// The configuration profile's text form. Whatever a file holds, what was read from it is written
// back so that reading it again gives the same contents; and contents of any bytes at all, once
// written, read back exactly.
//
// Input: read as a profile file; and, split at 0xFF bytes, taken three at a time as application,
// key and value to store (a value starting with 0xFE is binary data, the 0xFE not part of it).
#include "fuzz_support.h"

#include "platform/os/profile_format.h"

#include <vector>

namespace {

void CheckWrittenBackReadsTheSame(std::string_view text)
{
    const ProfileContents read = ParseProfileText(text);
    const std::string written = FormatProfileText(read);
    const ProfileContents reread = ParseProfileText(written);
    FUZZ_CHECK(read.applications() == reread.applications());
    FUZZ_CHECK(FormatProfileText(reread) == written);
}

std::vector<std::string_view> Fields(std::string_view input)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t end = input.find('\xff');
        fields.push_back(input.substr(0, end));
        if (end == std::string_view::npos)
            return fields;
        input.remove_prefix(end + 1);
    }
}

void CheckStoredBytesSurvive(std::string_view input)
{
    const auto fields = Fields(input);
    ProfileContents stored;
    for (std::size_t i = 0; i + 3 <= fields.size(); i += 3) {
        std::string_view value = fields[i + 2];
        const bool binary = value.starts_with('\xfe');
        if (binary)
            value.remove_prefix(1);
        stored.Set(fields[i], fields[i + 1], ProfileValue{std::string(value), binary});
    }
    FUZZ_CHECK(ParseProfileText(FormatProfileText(stored)).applications() == stored.applications());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = AsText(data, size);
    CheckWrittenBackReadsTheSame(input);
    CheckStoredBytesSurvive(input);
    return 0;
}
