#include "platform/help/help_library.h"

#include "platform/os/ascii_text.h"
#include "platform/os/careful_file.h"
#include "platform/os/program_path.h"
#include "platform/os/ui_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <unistd.h>

namespace {

std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

// Control characters would reach the help window as invisible garbage or break its layout; a tab
// is a blank.
std::string Clean(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\t')
            out += ' ';
        else if (u >= 0x20 && u != 0x7F)
            out += c;
    }
    return out;
}

std::string Problem(int line, const std::string& what)
{
    return "Zeile " + std::to_string(line) + ": " + what;
}

// A directive line: "@word rest". Returns the word; rest gets what follows the first blank.
std::string_view Directive(std::string_view line, std::string_view& rest)
{
    line.remove_prefix(1);
    const auto blank = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view{} : TrimLeft(line.substr(blank));
    return word;
}

void DropBlankEdges(std::vector<std::string>& body)
{
    while (!body.empty() && body.back().empty())
        body.pop_back();
    const auto first = std::find_if(body.begin(), body.end(), [](const std::string& l) { return !l.empty(); });
    body.erase(body.begin(), first);
}

// Lower-case ASCII, umlauts and their capitals folded to the base letter, "ß" to "ss".
std::string SortKey(const std::string& keyword)
{
    std::string key;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        const auto c = static_cast<unsigned char>(keyword[i]);
        if (c == 0xC3 && i + 1 < keyword.size()) {
            const auto n = static_cast<unsigned char>(keyword[i + 1]);
            const char* folded = nullptr;
            switch (n) {
            case 0xA4: case 0x84: folded = "a"; break;
            case 0xB6: case 0x96: folded = "o"; break;
            case 0xBC: case 0x9C: folded = "u"; break;
            case 0x9F: folded = "ss"; break;
            default: break;
            }
            if (folded) {
                key += folded;
                ++i;
                continue;
            }
        }
        key += AsciiLower(static_cast<char>(c));
    }
    return key;
}

}  // namespace

const HelpPanel* HelpLibrary::FindPanel(HelpPanelId id) const
{
    const auto found = std::find_if(panels.begin(), panels.end(), [id](const HelpPanel& p) { return p.id == id; });
    return found == panels.end() ? nullptr : &*found;
}

HelpLibrary ParseHelpLibrary(std::string_view text)
{
    HelpLibrary library;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    // One flag per possible panel number: a library of many panels is read in one pass, not in
    // a search through the panels so far for every header.
    std::vector<bool> panelSeen(std::size_t{0xFFFF} + 1);
    HelpPanel* current = nullptr;
    bool skipping = false;  // inside a panel whose header was refused: its lines go nowhere
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto end = text.find('\n', pos);
        const std::string_view raw = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNumber;

        const std::string_view line = TrimRight(raw);
        if (!line.empty() && line.front() == '#')
            continue;

        if (!line.empty() && line.front() == '@') {
            std::string_view rest;
            const std::string_view word = Directive(line, rest);
            if (word == "panel") {
                const auto blank = rest.find_first_of(" \t");
                const std::optional<HelpPanelId> number = ParsePanelNumber(rest.substr(0, blank));
                if (!number) {
                    library.problems.push_back(Problem(lineNumber, "Themennummer fehlt oder ist ungültig, Thema übersprungen"));
                    current = nullptr;
                    skipping = true;
                    continue;
                }
                const HelpPanelId id = *number;
                if (panelSeen[id]) {
                    library.problems.push_back(Problem(lineNumber, "Thema " + std::to_string(id) + " doppelt, übersprungen"));
                    current = nullptr;
                    skipping = true;
                    continue;
                }
                std::string title = blank == std::string_view::npos ? std::string{} : Clean(TrimLeft(rest.substr(blank)));
                if (title.empty()) {
                    library.problems.push_back(Problem(lineNumber, "Thema " + std::to_string(id) + " ohne Titel"));
                    title = "Thema " + std::to_string(id);
                }
                panelSeen[id] = true;
                library.panels.push_back(HelpPanel{id, std::move(title), {}, lineNumber});
                current = &library.panels.back();
                skipping = false;
            } else if (word == "index") {
                if (skipping)
                    continue;
                if (!current || rest.empty())
                    library.problems.push_back(Problem(lineNumber, "Indexeintrag ohne Thema oder ohne Stichwort"));
                else
                    library.index.push_back({Clean(rest), current->id});
            } else if (word == "title") {
                if (current || skipping)
                    library.problems.push_back(Problem(lineNumber, "\"@title\" nur vor dem ersten Thema"));
                else
                    library.title = Clean(rest);
            } else {
                library.problems.push_back(Problem(lineNumber, "unbekannte Anweisung \"@" + std::string(word) + "\""));
            }
            continue;
        }

        if (skipping)
            continue;
        if (!current) {
            if (!line.empty())
                library.problems.push_back(Problem(lineNumber, "Text vor dem ersten Thema"));
            continue;
        }
        // A leading backslash lets a body line begin with "@", "#" or "\" itself.
        current->body.push_back(Clean(!line.empty() && line.front() == '\\' ? line.substr(1) : line));
    }

    for (HelpPanel& panel : library.panels) {
        DropBlankEdges(panel.body);
        library.index.push_back({panel.title, panel.id});
    }
    SortHelpIndex(library.index);
    library.index.erase(std::unique(library.index.begin(), library.index.end(),
                                    [](const HelpIndexEntry& a, const HelpIndexEntry& b) {
                                        return a.panel == b.panel && a.keyword == b.keyword;
                                    }),
                        library.index.end());
    return library;
}

void SortHelpIndex(std::vector<HelpIndexEntry>& index)
{
    std::stable_sort(index.begin(), index.end(), [](const HelpIndexEntry& a, const HelpIndexEntry& b) {
        const std::string ka = SortKey(a.keyword);
        const std::string kb = SortKey(b.keyword);
        return ka != kb ? ka < kb : a.keyword < b.keyword;
    });
}

os2::Result LoadHelpLibrary(const std::string& path, HelpLibrary& library)
{
    library = HelpLibrary{};
    std::string text;
    if (!ReadOutsideFile(path, kHelpLibraryLimits, text))
        return errno == ENOENT || errno == ENOTDIR ? os2::ERROR_FILE_NOT_FOUND : os2::ERROR_ACCESS_DENIED;

    HelpLibrary parsed = ParseHelpLibrary(text);
    if (parsed.panels.empty())
        return os2::ERROR_INVALID_LIST_FORMAT;
    library = std::move(parsed);
    return os2::NO_ERROR;
}

std::vector<std::string> HelpSearchPath(const char* helpVariable, const std::string& currentDirectory,
                                        const std::string& programDirectory)
{
    std::vector<std::string> path;
    const auto add = [&path](std::string directory) { AddSearchDirectory(path, std::move(directory)); };
    if (helpVariable) {
        const std::string_view list = helpVariable;
        std::size_t start = 0;
        while (start <= list.size()) {
            const auto colon = list.find(':', start);
            add(std::string(list.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start)));
            if (colon == std::string_view::npos)
                break;
            start = colon + 1;
        }
    }
    add(currentDirectory);
    add(programDirectory);
    add(InstalledDataDirectory(programDirectory));
#ifdef TARVIK_HELP_DATA_DIR
    add(TARVIK_HELP_DATA_DIR);
#endif
#ifdef TARVIK_HELP_SOURCE_DATA_DIR
    add(TARVIK_HELP_SOURCE_DATA_DIR);
#endif
    return path;
}

std::vector<std::string> HelpSearchPath()
{
    std::string current;
    if (char* cwd = ::getcwd(nullptr, 0)) {
        current = cwd;
        ::free(cwd);
    }
    std::string programDirectory = DirectoryOfPath(QueryProgramPath());
    if (programDirectory.size() > 1)
        programDirectory.pop_back();  // the search path names directories without the '/'
    return HelpSearchPath(std::getenv("HELP"), current, programDirectory);
}

std::optional<HelpPanelId> ParsePanelNumber(std::string_view digits)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || value > 0xFFFF)
        return std::nullopt;
    return static_cast<HelpPanelId>(value);
}

std::string FindHelpLibrary(const std::string& name, const std::vector<std::string>& searchPath)
{
    // A directory that holds a library is the one the user chose: its library of the user's
    // language, else its German one.
    const std::vector<std::string> names = UiFileNames(name);
    for (const std::string& dir : searchPath) {
        for (const std::string& each : names) {
            const std::string candidate = dir == "/" ? "/" + each : dir + "/" + each;
            OutsideFile file;
            if (OpenOutsideFile(candidate, kHelpLibraryLimits, file))
                return candidate;
        }
    }
    return {};
}
