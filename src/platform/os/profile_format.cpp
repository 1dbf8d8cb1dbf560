#include "platform/os/profile_format.h"

#include "platform/os/code_page.h"
#include "platform/os/number_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// Where a token stands decides which characters would confuse a reader there.
enum class Place { Application, Key, Value };

constexpr std::string_view kHexPrefix = "hex:";
constexpr char kHexDigits[] = "0123456789abcdef";

// Characters that end a line or vanish for some reader wherever they stand.
bool IsControl(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// What readers strip from the ends of names and values (Python's notion of white space).
bool IsWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsSpecialIn(Place place, char32_t c)
{
    switch (place) {
    case Place::Application:
        return c == '[' || c == ']';
    case Place::Key:
        return c == '=' || c == ':';
    case Place::Value:
        return false;
    }
    return false;
}

bool StandsLiterally(std::string_view text, Place place)
{
    if (text.empty())
        return place == Place::Value;
    if (text.front() == '"')
        return false;
    if (place == Place::Value && text.starts_with(kHexPrefix))
        return false;
    if (place == Place::Key && (text.front() == '[' || text.front() == '#' || text.front() == ';'))
        return false;
    if (place == Place::Application && text == "DEFAULT")  // a reader's section for all others
        return false;
    char32_t first = 0;
    char32_t last = 0;
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const std::size_t length = Utf8SequenceAt(text, at, c);
        if (length == 0 || IsControl(c) || IsSpecialIn(place, c))
            return false;
        if (at == 0)
            first = c;
        last = c;
        at += length;
    }
    return !IsWhiteSpace(first) && !IsWhiteSpace(last);
}

void AppendEscapedByte(std::string& out, unsigned char byte)
{
    switch (byte) {
    case '\\': out += "\\\\"; return;
    case '"': out += "\\\""; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    default:
        out += "\\x";
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
    }
}

std::string Quote(std::string_view text, Place place)
{
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        std::size_t length = Utf8SequenceAt(text, at, c);
        const bool keep = length != 0 && !IsControl(c) && !IsSpecialIn(place, c) && c != '\\' &&
                          c != '"';
        if (keep) {
            out.append(text.substr(at, length));
        } else {
            length = std::max<std::size_t>(length, 1);
            for (std::size_t i = 0; i < length; ++i)
                AppendEscapedByte(out, static_cast<unsigned char>(text[at + i]));
        }
        at += length;
    }
    out += '"';
    return out;
}

std::string Encode(std::string_view text, Place place)
{
    return StandsLiterally(text, place) ? std::string(text) : Quote(text, place);
}

std::string EncodeHex(std::string_view bytes)
{
    std::string out(kHexPrefix);
    out.reserve(kHexPrefix.size() + 2 * bytes.size());
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
    }
    return out;
}

std::optional<std::string> DecodeHex(std::string_view token)
{
    if (!token.starts_with(kHexPrefix))
        return std::nullopt;
    const std::string_view digits = token.substr(kHexPrefix.size());
    if (digits.size() % 2 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = HexDigitValue(digits[i]);
        const int low = HexDigitValue(digits[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

std::optional<std::string> Unquote(std::string_view token)
{
    if (token.size() < 2 || token.front() != '"' || token.back() != '"')
        return std::nullopt;
    const std::string_view inner = token.substr(1, token.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '"')
            return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == inner.size())
            return std::nullopt;
        switch (inner[i]) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            if (i + 2 >= inner.size())
                return std::nullopt;
            const int high = HexDigitValue(inner[i + 1]);
            const int low = HexDigitValue(inner[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::string DecodeName(std::string_view token)
{
    if (auto unquoted = Unquote(token))
        return *unquoted;
    return std::string(token);
}

ProfileValue DecodeValue(std::string_view token)
{
    if (auto data = DecodeHex(token))
        return {std::move(*data), true};
    if (auto unquoted = Unquote(token))
        return {std::move(*unquoted), false};
    return {std::string(token), false};
}

std::string_view TrimBlanks(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\v\f";
    const std::size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos)
        return {};
    const std::size_t end = text.find_last_not_of(kBlanks);
    return text.substr(begin, end - begin + 1);
}

}  // namespace

std::size_t ProfileContents::PositionIn(const Index& index, std::string_view name)
{
    const auto found = index.find(name);
    return found == index.end() ? static_cast<std::size_t>(-1) : found->second;
}

void ProfileContents::ReindexKeys(Section& section)
{
    section.keyIndex.clear();
    const auto& keys = section.application.keys;
    for (std::size_t at = 0; at < keys.size(); ++at)
        section.keyIndex.emplace(keys[at].first, at);
}

void ProfileContents::ReindexApplications()
{
    applicationIndex_.clear();
    for (std::size_t at = 0; at < sections_.size(); ++at)
        applicationIndex_.emplace(sections_[at].application.name, at);
}

std::vector<ProfileApplication> ProfileContents::applications() const
{
    std::vector<ProfileApplication> applications;
    applications.reserve(sections_.size());
    for (const Section& section : sections_)
        applications.push_back(section.application);
    return applications;
}

const ProfileValue* ProfileContents::Find(std::string_view application, std::string_view key) const
{
    const std::size_t app = PositionIn(applicationIndex_, application);
    if (app >= sections_.size())
        return nullptr;
    const Section& section = sections_[app];
    const std::size_t at = PositionIn(section.keyIndex, key);
    return at < section.application.keys.size() ? &section.application.keys[at].second : nullptr;
}

void ProfileContents::Set(std::string_view application, std::string_view key, ProfileValue value)
{
    std::size_t app = PositionIn(applicationIndex_, application);
    if (app >= sections_.size()) {
        app = sections_.size();
        sections_.emplace_back().application.name = std::string(application);
        applicationIndex_.emplace(std::string(application), app);
    }
    Section& section = sections_[app];
    section.text.clear();
    auto& keys = section.application.keys;
    const std::size_t at = PositionIn(section.keyIndex, key);
    if (at < keys.size()) {
        keys[at].second = std::move(value);
        return;
    }
    section.keyIndex.emplace(std::string(key), keys.size());
    keys.emplace_back(std::string(key), std::move(value));
}

void ProfileContents::RemoveKey(std::string_view application, std::string_view key)
{
    const std::size_t app = PositionIn(applicationIndex_, application);
    if (app >= sections_.size())
        return;
    Section& section = sections_[app];
    auto& keys = section.application.keys;
    const std::size_t at = PositionIn(section.keyIndex, key);
    if (at < keys.size()) {
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(at));
        ReindexKeys(section);
        section.text.clear();
    }
    if (keys.empty())
        RemoveApplication(application);
}

void ProfileContents::RemoveApplication(std::string_view application)
{
    const std::size_t app = PositionIn(applicationIndex_, application);
    if (app >= sections_.size())
        return;
    sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(app));
    ReindexApplications();
}

void ProfileContents::InsertApplication(std::size_t at, ProfileApplication application)
{
    at = std::min(at, sections_.size());
    Section section;
    section.application = std::move(application);
    ReindexKeys(section);
    sections_.insert(sections_.begin() + static_cast<std::ptrdiff_t>(at), std::move(section));
    ReindexApplications();
}

ProfileContents::Snapshot ProfileContents::Take(std::string_view application,
                                                std::optional<std::string_view> key) const
{
    Snapshot snapshot;
    snapshot.application = std::string(application);
    if (key)
        snapshot.key = std::string(*key);
    const std::size_t app = PositionIn(applicationIndex_, application);
    snapshot.applicationExisted = app < sections_.size();
    if (!snapshot.applicationExisted)
        return snapshot;
    snapshot.applicationAt = app;
    const Section& section = sections_[app];
    if (!key) {
        snapshot.whole = section.application;
        return snapshot;
    }
    const std::size_t at = PositionIn(section.keyIndex, *key);
    if (at < section.application.keys.size()) {
        snapshot.keyAt = at;
        snapshot.value = section.application.keys[at].second;
    }
    return snapshot;
}

void ProfileContents::Restore(Snapshot snapshot)
{
    if (!snapshot.applicationExisted) {
        RemoveApplication(snapshot.application);
        return;
    }
    const std::size_t app = PositionIn(applicationIndex_, snapshot.application);
    if (!snapshot.key) {
        if (app < sections_.size())
            RemoveApplication(snapshot.application);
        if (snapshot.whole)
            InsertApplication(snapshot.applicationAt, std::move(*snapshot.whole));
        return;
    }
    if (app >= sections_.size()) {
        // Removing its only key removed the application: it comes back with that key.
        if (snapshot.value)
            InsertApplication(snapshot.applicationAt,
                              ProfileApplication{snapshot.application, {{*snapshot.key, std::move(*snapshot.value)}}});
        return;
    }
    Section& section = sections_[app];
    auto& keys = section.application.keys;
    const std::size_t at = PositionIn(section.keyIndex, *snapshot.key);
    section.text.clear();
    if (!snapshot.value) {
        RemoveKey(snapshot.application, *snapshot.key);
    } else if (at < keys.size()) {
        keys[at].second = std::move(*snapshot.value);
    } else {
        const std::size_t put = std::min(snapshot.keyAt, keys.size());
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(put), {*snapshot.key, std::move(*snapshot.value)});
        ReindexKeys(section);
    }
}

ProfileContents ParseProfileText(std::string_view text)
{
    ProfileContents contents;
    std::optional<std::string> application;  // none: before the first header or after a broken one
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        const std::string_view line = TrimBlanks(text.substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;

        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            if (line.size() >= 2 && line.back() == ']')
                application = DecodeName(line.substr(1, line.size() - 2));
            else
                application.reset();  // its keys cannot be placed
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!application || equals == std::string_view::npos)
            continue;
        const std::string_view key = TrimBlanks(line.substr(0, equals));
        if (key.empty())
            continue;
        const std::string_view value = TrimBlanks(line.substr(equals + 1));
        contents.Set(*application, DecodeName(key), DecodeValue(value));
    }
    return contents;
}

std::string ProfileContents::Text() const
{
    std::size_t size = 0;
    for (const Section& section : sections_) {
        const ProfileApplication& application = section.application;
        std::string& text = section.text;
        if (application.keys.empty() || !text.empty()) {
            size += text.size() + 1;
            continue;
        }
        text += '[';
        text += Encode(application.name, Place::Application);
        text += "]\n";
        for (const auto& [key, value] : application.keys) {
            text += Encode(key, Place::Key);
            text += '=';
            text += value.binary ? EncodeHex(value.bytes) : Encode(value.bytes, Place::Value);
            text += '\n';
        }
        size += text.size() + 1;
    }
    std::string out;
    out.reserve(size);
    for (const Section& section : sections_) {
        if (section.text.empty())
            continue;
        if (!out.empty())
            out += '\n';
        out += section.text;
    }
    return out;
}

std::string FormatProfileText(const ProfileContents& contents)
{
    return contents.Text();
}
