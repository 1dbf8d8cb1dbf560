#pragma once
// The help library: numbered panels with a title and a body, and an index of keywords, read from
// a UTF-8 text file (the format is described in docs/help-format.md). Reading is forgiving: what
// cannot be understood is skipped and noted, everything else is kept, so a damaged library still
// gives the help it can.
#include "platform/os/careful_file.h"
#include "platform/os/os2_codes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using HelpPanelId = std::uint16_t;

// Panel 0 is the help on using help.
inline constexpr HelpPanelId kUsingHelpPanel = 0;
inline constexpr const char* kHelpLibraryName = "TARVIKRM.HLP";
// A library larger than this is read only this far: help texts are never that big, and a stray
// device or huge file named like the library must not stall the start.
inline constexpr std::size_t kHelpLibraryReadLimit = 4u * 1024u * 1024u;
// The library is looked for in the current directory too, which may be anybody's: a regular file,
// the user's or root's where others can write the directory.
inline constexpr OutsideFileLimits kHelpLibraryLimits{kHelpLibraryReadLimit, OutsideFileLimits::Larger::cut};

struct HelpPanel {
    HelpPanelId id = 0;
    std::string title;              // UTF-8
    std::vector<std::string> body;  // the body's lines as written (see help_page.h for markup)
    int line = 0;                   // line of the panel's header in the file, for messages
};

struct HelpIndexEntry {
    std::string keyword;  // UTF-8
    HelpPanelId panel = 0;
};

struct HelpLibrary {
    std::string title;  // the library's own title, empty when the file names none
    std::vector<HelpPanel> panels;        // in file order, each id once
    std::vector<HelpIndexEntry> index;    // sorted for display (see SortHelpIndex)
    std::vector<std::string> problems;    // "Zeile N: ..." for everything that was skipped

    const HelpPanel* FindPanel(HelpPanelId id) const;
};

// Parses library text. Never fails: an empty or meaningless text gives a library without panels.
HelpLibrary ParseHelpLibrary(std::string_view text);

// A panel number as the library and its links write it: decimal digits only, 0 to 65535;
// nullopt for anything else.
std::optional<HelpPanelId> ParsePanelNumber(std::string_view digits);

// Reads and parses the file. NO_ERROR with at least one panel; ERROR_FILE_NOT_FOUND when the file
// does not exist, ERROR_ACCESS_DENIED when it cannot be read, ERROR_INVALID_LIST_FORMAT when it
// holds no panel at all. On an error library is left empty.
os2::Result LoadHelpLibrary(const std::string& path, HelpLibrary& library);

// Index order: letters compared without case, umlauts as their base letter and "ß" as "ss", so
// that "Änderung" stands among the A; ties keep the panel order.
void SortHelpIndex(std::vector<HelpIndexEntry>& index);

// The directories searched for the library, in order: each non-empty entry of helpVariable
// (colon-separated, like $HELP), the current directory, the program's directory, the data
// directory installed beside it (InstalledDataDirectory) and the fixed data directories of the
// build. Entries that repeat an earlier one are dropped.
std::vector<std::string> HelpSearchPath(const char* helpVariable, const std::string& currentDirectory,
                                        const std::string& programDirectory);
// The same for the running process: $HELP, getcwd, the directory of /proc/self/exe.
std::vector<std::string> HelpSearchPath();

// The first directory of searchPath holding a file called name that the careful reader takes
// (kHelpLibraryLimits), joined with name; empty when there is none. In English a directory's
// "TARVIKRM-en.HLP" comes before its "TARVIKRM.HLP" (UiFileNames, platform/os/ui_text.h).
std::string FindHelpLibrary(const std::string& name, const std::vector<std::string>& searchPath);
