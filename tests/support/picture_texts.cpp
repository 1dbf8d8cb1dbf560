#include "support/picture_texts.h"

#include "support/file_bytes.h"

#include <zlib.h>

#include <cstdint>

namespace {

std::string Inflated(const std::string& packed)
{
    for (uLongf room = 1 << 16; room <= (1u << 26); room *= 4) {
        std::string text(room, '\0');
        uLongf size = room;
        const int result = uncompress(reinterpret_cast<Bytef*>(text.data()), &size,
                                      reinterpret_cast<const Bytef*>(packed.data()), packed.size());
        if (result == Z_OK) {
            text.resize(size);
            return text;
        }
        if (result != Z_BUF_ERROR)
            break;
    }
    return {};
}

}  // namespace

std::string PictureTexts(const std::string& png)
{
    const std::string bytes = ReadFileBytes(png);
    const std::string keyword = std::string("Description") + '\0';
    // PNG chunks: length, type, data, CRC. A tEXt chunk holds the keyword, a zero byte and Latin-1
    // text; a zTXt chunk the keyword, a zero byte, the method byte and the deflated text; an iTXt
    // chunk the keyword, a zero byte, whether it is deflated, the method, a language and a
    // translated keyword each ended by a zero byte, and the UTF-8 text.
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        const std::string type = bytes.substr(at + 4, 4);
        const std::string data = bytes.substr(at + 8, length);
        at += 12 + length;
        if (data.rfind(keyword, 0) != 0)
            continue;
        if (type == "tEXt")
            return data.substr(keyword.size());
        if (type == "zTXt")
            return Inflated(data.substr(keyword.size() + 1));
        if (type == "iTXt" && data.size() > keyword.size() + 2) {
            const bool deflated = data[keyword.size()] != 0;
            const std::size_t language = data.find('\0', keyword.size() + 2);
            const std::size_t translated = language == std::string::npos ? language : data.find('\0', language + 1);
            if (translated == std::string::npos)
                return {};
            const std::string text = data.substr(translated + 1);
            return deflated ? Inflated(text) : text;
        }
    }
    return {};
}
