#include "platform/os/program_path.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramPath, IsThisTestProgram)
{
    const std::string path = QueryProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.substr(DirectoryOfPath(path).size()), "tests_platform");
}

TEST(ProgramPath, DirectoryKeepsItsSeparator)
{
    EXPECT_EQ(DirectoryOfPath("/opt/tarvik/tarvikrm"), "/opt/tarvik/");
    EXPECT_EQ(DirectoryOfPath("C:\\PROG\\TARVIKRM.EXE"), "C:\\PROG\\");
    EXPECT_EQ(DirectoryOfPath("/tarvikrm"), "/");
    EXPECT_EQ(DirectoryOfPath("tarvikrm"), "");
}

TEST(ProgramPath, InstalledDataDirectoryIsShareBesideTheBinDirectory)
{
    const struct {
        const char* programDirectory;
        const char* data;
    } cases[] = {
        {"/usr/bin/", "/usr/share/tarvikrm/"},
        {"/usr/bin", "/usr/share/tarvikrm/"},
        {"/tmp/destdir/usr/local/bin/", "/tmp/destdir/usr/local/share/tarvikrm/"},
        {"./", "../share/tarvikrm/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstalledDataDirectory(c.programDirectory), c.data) << c.programDirectory;
}

}  // namespace
