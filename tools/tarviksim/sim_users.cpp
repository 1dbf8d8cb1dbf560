#include "sim_users.h"

#include "platform/os/ascii_text.h"
#include "platform/os/careful_file.h"
#include "platform/os/code_page.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

namespace {

// The fields of a users line are separated by blanks and tabs.
constexpr std::string_view kFieldSeparators = " \t";

bool HasControlCharacter(std::string_view word)
{
    return std::any_of(word.begin(), word.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

// The error text for one line, or empty when the user was taken.
std::string ParseLine(std::string_view line, SimUser& user)
{
    const auto words = SplitWords(line, kFieldSeparators);
    if (words.size() < 3)
        return "expected: name number protocol [on|off]";
    if (words.size() > 4)
        return "too many fields (names, numbers and protocols have no blanks)";
    const char* labels[] = {"name", "number", "protocol"};
    std::string* fields[] = {&user.name, &user.number, &user.protocol};
    for (int i = 0; i < 3; ++i) {
        if (HasControlCharacter(words[i]))
            return std::string(labels[i]) + " has a control character";
        auto bytes = Utf8ToCp850(words[i]);
        if (!bytes)
            return std::string(labels[i]) + " \"" + std::string(words[i]) +
                   "\" is not UTF-8 text that code page 850 can write";
        const std::size_t limit = i == 0 ? kMaxUserNameLength : kMaxUserFieldLength;
        if (bytes->size() > limit)
            return std::string(labels[i]) + " longer than " + std::to_string(limit) + " characters";
        *fields[i] = *std::move(bytes);
    }
    user.autodial = false;
    if (words.size() == 4) {
        const std::string flag = AsciiLower(words[3]);
        if (flag != "on" && flag != "off")
            return "autodial must be on or off, not \"" + std::string(words[3]) + "\"";
        user.autodial = flag == "on";
    }
    return {};
}

}  // namespace

std::vector<SimUser> DemoUsers()
{
    // Names in code page 850: 0x81 is u-umlaut, 0x94 o-umlaut.
    return {
        {"Zentrale", "0301234567", "X.75", false},
        {"B\x81ro-K\x94ln", "02214711", "PPP", true},
        {"Mailbox", "069987654", "HDLC", false},
        {"Internet", "019231760", "PPP", true},
        {"Filiale-Nord", "04042424", "V.120", false},
    };
}

std::vector<SimUser> HostileUsers()
{
    // "\xC2\xA0" is a no-break space: a blank to a reader and to an HTML parser, a letter to the
    // server, which splits its words at spaces only. The list shows its users in reverse order,
    // so "Zen~trale" comes first and is selected.
    return ParseUsers("<h1>GROSS</h1> 0301 X.75\n"
                      "<b>Zentrale<!-- 0302 X.75\n"
                      "<img\xC2\xA0src=/dev/zero> 0303 PPP\n"
                      "=HYPERLINK(\"http://x\",\"y\") 0304 X.75\n"
                      "+cmd|'\xC2\xA0/C\xC2\xA0" "calc'!A0 0305 X.75\n"
                      "-2+3 0306 HDLC\n"
                      "@SUM(1) 0307 V.120\n"
                      "Müller&Söhne 0308 PPP\n"
                      "ÄÖÜäöüßÉéèêëàáâåæÆçÇñÑøØíìîïóòôõúùûÿÅıƒ 0309 X.75\n"
                      "ƒıÅÿûùúõôòóïîìíØøÑñÇçÆæåâáàëêèéÉßüöäÜÖÄ 0310 X.75\n"
                      "Zen~trale 0311 X.75\n")
        .users;
}

UsersFileResult ParseUsers(std::string_view text)
{
    UsersFileResult result;
    std::unordered_set<std::string> names;  // a file of many users is checked for repeats in one pass
    int lineNumber = 0;
    for (const std::string_view line : SplitLines(text)) {
        ++lineNumber;
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        SimUser user;
        std::string error = ParseLine(line, user);
        if (error.empty() && !names.insert(user.name).second)
            error = "user \"" + std::string(SplitWords(line, kFieldSeparators)[0]) + "\" is listed twice";
        if (!error.empty()) {
            result.users.clear();
            result.errorLine = lineNumber;
            result.error = std::move(error);
            return result;
        }
        result.users.push_back(std::move(user));
    }
    return result;
}

UsersFileResult LoadUsersFile(const std::string& path)
{
    std::string text;
    if (!ReadOutsideFile(path, kUsersFileLimits, text)) {
        UsersFileResult result;
        if (errno == EFBIG)
            result.error = "too large";
        else if (errno == EISDIR)
            result.error = "is a directory, not a users file";
        else
            result.error = std::string("cannot read: ") + std::strerror(errno);
        return result;
    }
    return ParseUsers(text);
}
