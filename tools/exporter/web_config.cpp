#include "web_config.h"

#include "careful_read.h"
#include "platform/os/ascii_text.h"
#include "platform/os/code_page.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <set>

namespace {

// Keys of the exporters' web config that this one does not read: named as such, not as typing
// errors.
constexpr std::array<std::string_view, 3> kUnsupportedSections = {"http_server_config", "rate_limit",
                                                                  "basic_auth_users_file"};
constexpr std::array<std::string_view, 11> kUnsupportedTlsKeys = {
    "cert", "key", "client_auth_type", "client_ca_file", "client_ca", "client_allowed_sans", "min_version",
    "max_version", "cipher_suites", "curve_preferences", "prefer_server_cipher_suites"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Built by appending: GCC 12 warns, wrongly, of an overlapping copy in "\"" + std::string at -O3.
std::string Quoted(std::string_view text)
{
    std::string quoted(1, '"');
    quoted.append(text).append(1, '"');
    return quoted;
}

// A key or a value of one line; nothing for a null value ("", "~", "null").
struct Entry {
    std::string key;
    std::optional<std::string> value;
    bool emptyMapping = false;  // "key: {}"
};

class LineReader {
public:
    explicit LineReader(std::string_view line) : line_(line) {}

    bool ReadEntry(Entry& entry, std::string& error)
    {
        if (line_.starts_with("- ") || line_ == "-") {
            error = "a list item; this file holds only \"key: value\" lines";
            return false;
        }
        if (!ReadKey(entry.key, error))
            return false;
        SkipBlanks();
        if (AtEndOrComment())
            return true;
        if (Rest().starts_with("{}")) {
            at_ += 2;
            SkipBlanks();
            if (!AtEndOrComment()) {
                error = "text after \"{}\"";
                return false;
            }
            entry.emptyMapping = true;
            return true;
        }
        std::string value;
        if (!ReadValue(value, error))
            return false;
        if (value != "~" && value != "null" && value != "Null" && value != "NULL")
            entry.value = std::move(value);
        return true;
    }

private:
    std::string_view Rest() const { return line_.substr(at_); }
    void SkipBlanks()
    {
        while (at_ < line_.size() && line_[at_] == ' ')
            ++at_;
    }
    bool AtEndOrComment() const { return at_ >= line_.size() || line_[at_] == '#'; }

    static bool StartsWithIndicator(std::string_view text)
    {
        if (text.empty())
            return false;
        if (std::strchr("[]{}&*!|>%@`,", text[0]) != nullptr)
            return true;
        return std::strchr("-?:", text[0]) != nullptr && (text.size() == 1 || text[1] == ' ');
    }

    bool ReadQuoted(std::string& text, std::string& error)
    {
        const char quote = line_[at_++];
        text.clear();
        while (at_ < line_.size()) {
            const char c = line_[at_++];
            if (quote == '\'' && c == '\'') {
                if (at_ < line_.size() && line_[at_] == '\'') {
                    text += '\'';
                    ++at_;
                    continue;
                }
                return true;
            }
            if (quote == '"' && c == '"')
                return true;
            if (quote == '"' && c == '\\') {
                if (at_ >= line_.size() || (line_[at_] != '\\' && line_[at_] != '"')) {
                    error = "an escape other than \\\\ and \\\" in a double-quoted text";
                    return false;
                }
                text += line_[at_++];
                continue;
            }
            text += c;
        }
        error = "a quoted text that does not end on its line";
        return false;
    }

    bool ReadKey(std::string& key, std::string& error)
    {
        if (line_[at_] == '"' || line_[at_] == '\'') {
            if (!ReadQuoted(key, error))
                return false;
            SkipBlanks();
            if (at_ >= line_.size() || line_[at_] != ':') {
                error = "a quoted key without a ':' after it";
                return false;
            }
        } else {
            if (StartsWithIndicator(Rest())) {
                error = Quoted(Rest()) + " is not a \"key: value\" line this file can have";
                return false;
            }
            std::size_t colon = at_;
            while (colon < line_.size() &&
                   !(line_[colon] == ':' && (colon + 1 == line_.size() || line_[colon + 1] == ' ')))
                ++colon;
            if (colon == line_.size()) {
                error = Quoted(Rest()) + " has no ':' (expected \"key: value\")";
                return false;
            }
            key = std::string(line_.substr(at_, colon - at_));
            while (!key.empty() && key.back() == ' ')
                key.pop_back();
            if (key.find(" #") != std::string::npos) {
                error = "a comment before the ':'";
                return false;
            }
            at_ = colon;
        }
        ++at_;  // the ':'
        if (at_ < line_.size() && line_[at_] != ' ') {
            error = "no space after the ':'";
            return false;
        }
        if (key.empty()) {
            error = "an empty key";
            return false;
        }
        return true;
    }

    bool ReadValue(std::string& value, std::string& error)
    {
        if (line_[at_] == '"' || line_[at_] == '\'') {
            if (!ReadQuoted(value, error))
                return false;
            SkipBlanks();
            if (!AtEndOrComment()) {
                error = "text after the quoted value";
                return false;
            }
            return true;
        }
        if (StartsWithIndicator(Rest())) {
            error = "the value \"" + std::string(Rest()) + "\" begins with a character that YAML reserves (quote it)";
            return false;
        }
        std::string_view plain = Rest();
        if (const std::size_t comment = plain.find(" #"); comment != std::string_view::npos)
            plain = plain.substr(0, comment);
        while (!plain.empty() && plain.back() == ' ')
            plain.remove_suffix(1);
        if (plain.find(": ") != std::string_view::npos || plain.ends_with(':')) {
            error = "the value \"" + std::string(plain) + "\" holds a ': ' (quote it)";
            return false;
        }
        value = std::string(plain);
        at_ = line_.size();
        return true;
    }

    std::string_view line_;
    std::size_t at_ = 0;
};

bool HasControlCharacter(std::string_view line)
{
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t') || u == 0x7f;
    });
}

std::string Resolved(const std::string& path, const std::string& directory)
{
    if (path.starts_with('/') || directory.empty())
        return path;
    return directory.ends_with('/') ? directory + path : directory + "/" + path;
}

}  // namespace

bool IsBcryptHash(std::string_view text)
{
    if (text.size() != 60 || !text.starts_with("$2") || std::strchr("aby", text[2]) == nullptr || text[3] != '$' ||
        text[6] != '$')
        return false;
    const int cost = (text[4] - '0') * 10 + (text[5] - '0');
    if (text[4] < '0' || text[4] > '9' || text[5] < '0' || text[5] > '9' || cost < 4 || cost > 31)
        return false;
    return std::all_of(text.begin() + 7, text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '/';
    });
}

bool ParseWebConfig(std::string_view text, const std::string& file, const std::string& directory, WebConfig& config,
                    std::string& error)
{
    WebConfig parsed;
    enum class Section { None, Tls, Users };
    Section section = Section::None;
    std::size_t sectionIndent = 0;  // 0: the section's first entry sets it
    int tlsLine = 0;
    std::set<std::string> sections;
    std::set<std::string> keys;  // of the current section
    bool content = false;
    int lineNumber = 0;
    std::string reason;

    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    for (const std::string_view line : SplitLines(text)) {
        if (!reason.empty())
            break;
        ++lineNumber;
        if (!IsUtf8(line)) {
            reason = "not UTF-8 text";
            break;
        }
        if (HasControlCharacter(line)) {
            reason = "a control character";
            break;
        }
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string_view::npos)
            continue;
        if (line[indent] == '\t') {
            reason = "a tab in the indentation (YAML indents with spaces only)";
            break;
        }
        if (line[indent] == '#')
            continue;
        const std::string_view rest = line.substr(indent);
        if (rest == "---" || rest.starts_with("--- #")) {
            if (content || indent > 0)
                reason = "a second document; this file holds one";
            continue;
        }
        content = true;
        Entry entry;
        if (!LineReader(rest).ReadEntry(entry, reason))
            break;

        if (indent == 0) {
            if (!sections.insert(entry.key).second) {
                reason = Quoted(entry.key) + " is given twice";
                break;
            }
            keys.clear();
            sectionIndent = 0;
            if (entry.key == "tls_server_config") {
                section = Section::Tls;
                tlsLine = lineNumber;
            } else if (entry.key == "basic_auth_users") {
                section = Section::Users;
            } else if (Contains(kUnsupportedSections, entry.key)) {
                reason = Quoted(entry.key) + " is not supported by this exporter (it reads tls_server_config and "
                                             "basic_auth_users)";
                break;
            } else {
                reason = "unknown key " + Quoted(entry.key) + " (this exporter reads tls_server_config and "
                                                              "basic_auth_users)";
                break;
            }
            if (entry.value) {
                reason = Quoted(entry.key) + " takes its entries on the lines below it, indented";
                break;
            }
            continue;
        }

        if (section == Section::None) {
            reason = "an indented line before any section";
            break;
        }
        if (sectionIndent == 0)
            sectionIndent = indent;
        if (indent != sectionIndent) {
            reason = "indented by " + std::to_string(indent) + " spaces where the entries before it have " +
                     std::to_string(sectionIndent);
            break;
        }
        if (!keys.insert(entry.key).second) {
            reason = Quoted(entry.key) + " is given twice";
            break;
        }
        if (section == Section::Tls) {
            if (entry.key != "cert_file" && entry.key != "key_file") {
                reason = Contains(kUnsupportedTlsKeys, entry.key)
                             ? "tls_server_config: " + Quoted(entry.key) +
                                   " is not supported by this exporter (it reads cert_file and key_file)"
                             : "tls_server_config: unknown key " + Quoted(entry.key) + " (it has cert_file and key_file)";
                break;
            }
            if (!entry.value || entry.value->empty()) {
                reason = entry.key + " has no file name";
                break;
            }
            (entry.key == "cert_file" ? parsed.certFile : parsed.keyFile) = Resolved(*entry.value, directory);
        } else {
            if (entry.key.find(':') != std::string::npos) {
                reason = "the user name " + Quoted(entry.key) + " has a ':', which basic authentication cannot send";
                break;
            }
            if (!entry.value || !IsBcryptHash(*entry.value)) {
                reason = "the password of " + Quoted(entry.key) +
                         " is not a bcrypt hash (60 characters beginning with $2b$, $2y$ or $2a$)";
                break;
            }
            parsed.users[entry.key] = *entry.value;
        }
    }
    if (reason.empty() && tlsLine != 0 && (parsed.certFile.empty() || parsed.keyFile.empty())) {
        lineNumber = tlsLine;
        reason = "tls_server_config needs both cert_file and key_file";
    }
    if (!reason.empty()) {
        error = file + ":" + std::to_string(lineNumber) + ": " + reason;
        return false;
    }
    config = std::move(parsed);
    return true;
}

bool LoadWebConfig(const std::string& path, WebConfig& config, std::string& error)
{
    std::string text;
    if (!ReadNamedFile(path, kWebConfigSizeLimit, text, error))
        return false;
    const std::size_t slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return ParseWebConfig(text, path, directory, config, error);
}
