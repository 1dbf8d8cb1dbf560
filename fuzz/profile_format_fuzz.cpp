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

bool SameContents(const ProfileContents& a, const ProfileContents& b)
{
    const auto& left = a.applications();
    const auto& right = b.applications();
    if (left.size() != right.size())
        return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (left[i].name != right[i].name || left[i].keys.size() != right[i].keys.size())
            return false;
        for (std::size_t k = 0; k < left[i].keys.size(); ++k) {
            const auto& [leftKey, leftValue] = left[i].keys[k];
            const auto& [rightKey, rightValue] = right[i].keys[k];
            if (leftKey != rightKey || leftValue.bytes != rightValue.bytes || leftValue.binary != rightValue.binary)
                return false;
        }
    }
    return true;
}

void CheckWrittenBackReadsTheSame(std::string_view text)
{
    const ProfileContents read = ParseProfileText(text);
    const std::string written = FormatProfileText(read);
    const ProfileContents reread = ParseProfileText(written);
    FUZZ_CHECK(SameContents(read, reread));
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
    FUZZ_CHECK(SameContents(ParseProfileText(FormatProfileText(stored)), stored));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = AsText(data, size);
    CheckWrittenBackReadsTheSame(input);
    CheckStoredBytesSurvive(input);
    return 0;
}
