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
