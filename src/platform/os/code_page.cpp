#include "platform/os/code_page.h"

#include <iconv.h>

#include <cerrno>

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(::iconv_open(to, from)) {}
    ~Converter()
    {
        if (handle_ != reinterpret_cast<iconv_t>(-1))
            ::iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> Convert(std::string_view input)
    {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            return std::nullopt;
        ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // start from the initial state
        std::string output;
        char chunk[256];
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        for (;;) {
            char* out = chunk;
            std::size_t outLeft = sizeof chunk;
            const std::size_t done = inLeft == 0 ? ::iconv(handle_, nullptr, nullptr, &out, &outLeft)
                                                 : ::iconv(handle_, &in, &inLeft, &out, &outLeft);
            output.append(chunk, sizeof chunk - outLeft);
            if (done != static_cast<std::size_t>(-1)) {
                if (inLeft == 0)
                    return output;
                continue;
            }
            if (errno != E2BIG)
                return std::nullopt;  // EILSEQ or EINVAL: not representable or cut off
        }
    }

private:
    iconv_t handle_;
};

}  // namespace

std::optional<std::string> Cp850ToUtf8(std::string_view bytes)
{
    thread_local Converter converter("UTF-8", "CP850");
    return converter.Convert(bytes);
}

std::optional<std::string> Utf8ToCp850(std::string_view text)
{
    thread_local Converter converter("CP850", "UTF-8");
    return converter.Convert(text);
}

std::string Cp850ToUtf8ForDisplay(std::string_view bytes)
{
    if (auto text = Cp850ToUtf8(bytes))
        return *std::move(text);
    std::string plain(bytes);
    for (char& c : plain)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    return plain;
}

std::size_t Utf8SequenceAt(std::string_view text, std::size_t at, char32_t& codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    char32_t value = lead & (0xFF >> (length + 1));
    value = (value << 6) | (byte(at + 1) & 0x3F);
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    codePoint = value;
    return length;
}

bool IsUtf8(std::string_view text)
{
    char32_t codePoint = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceAt(text, at, codePoint);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}
