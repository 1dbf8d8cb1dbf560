#include "config/path_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(PathRules, SplitTakesDriveDirectoryBaseNameAndExtension)
{
    const struct {
        const char* path;
        const char* drive;
        const char* directory;
        const char* baseName;
        const char* extension;
    } cases[] = {
        {"C:\\PROG\\TARVIKRM.EXE", "C:", "\\PROG\\", "TARVIKRM", ".EXE"},
        {"D:\\CFG", "D:", "\\", "CFG", ""},
        {"D:\\CFG\\", "D:", "\\CFG\\", "", ""},
        {"/opt/tarvik/bin/tarvikrm", "", "/opt/tarvik/bin/", "tarvikrm", ""},
        {"/opt/tarvik\\bin/x.y.z", "", "/opt/tarvik\\bin/", "x.y", ".z"},  // either separator
        {"/opt/v1.2/tarvikrm", "", "/opt/v1.2/", "tarvikrm", ""},  // a '.' before the directory's end
        {"/etc/cfg", "", "/etc/", "cfg", ""},
        {"./", "", "./", "", ""},
        {"tarvikrm.INI", "", "", "tarvikrm", ".INI"},
        {"name.", "", "", "name", "."},
        {"", "", "", "", ""},
        {"C:", "C:", "", "", ""},
        {"C:x", "C:", "", "x", ""},
        {":x", "", "", ":x", ""},
        // UTF-8: the bytes of "é" (C3 A9), "€" (E2 82 AC) and "𝄞" (F0 9D 84 9E) are one
        // character each; a lead byte at the start is no drive letter.
        {"/home/rené/Büro.d/prüfung.ini", "", "/home/rené/Büro.d/", "prüfung", ".ini"},
        {"\xC3\xA9:/x", "", "\xC3\xA9:/", "x", ""},
        {"/a/\xE2\x82\xAC.\xF0\x9D\x84\x9E", "", "/a/", "\xE2\x82\xAC", ".\xF0\x9D\x84\x9E"},
        // A lead byte without its continuation bytes does not swallow the separator after it.
        {"/a\xC3/b", "", "/a\xC3/", "b", ""},
        {"/a\xE2\x82/b", "", "/a\xE2\x82/", "b", ""},
    };
    for (const auto& c : cases) {
        const PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.drive, c.drive) << c.path;
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.baseName, c.baseName) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
}

TEST(PathRules, MakeJoinsWhatIsGiven)
{
    const struct {
        const char* drive;
        const char* directory;
        const char* baseName;
        const char* extension;
        const char* path;
    } cases[] = {
        {"C:", "\\PROG\\", "TARVIKRM", "INI", "C:\\PROG\\TARVIKRM.INI"},
        {"D:", "\\CFG", "", "", "D:\\CFG\\"},
        {"", "", "TARVIKRM", ".INI", "TARVIKRM.INI"},
        {"Dxyz", "", "", "", "D:"},  // only the drive's first character
        {"", "/etc/cfg", "tarvikrm", "INI", "/etc/cfg/tarvikrm.INI"},
        {"", "/etc/cfg/", "tarvikrm", "", "/etc/cfg/tarvikrm"},
        {"", "cfg", "", "", "cfg/"},  // without a separator to follow, the Linux one
        {"", "", "", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakePath(c.drive, c.directory, c.baseName, c.extension), c.path) << c.path;
}

TEST(PathRules, SplitAndMakeRebuildThePath)
{
    for (const char* path : {"C:\\PROG\\TARVIKRM.EXE", "/opt/tarvik/bin/tarvikrm", "/home/rené/prüfung.ini",
                             "relative/dir/name.ext", "x"}) {
        const PathParts parts = SplitPath(path);
        EXPECT_EQ(MakePath(parts.drive, parts.directory, parts.baseName, parts.extension), path);
    }
}

}  // namespace
