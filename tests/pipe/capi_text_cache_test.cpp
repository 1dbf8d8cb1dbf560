#include "pipe/capi_text_cache.h"

#include "pipe/capi_texts.h"
#include "support/scoped_working_directory.h"
#include "support/stranger.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

namespace {

// What a reading afresh gives: the first candidate that the careful reader takes, read whole.
std::string ReadAfresh(std::int32_t code, const std::string& programPath)
{
    for (const std::string& path : ErrorTextFileCandidates(programPath)) {
        std::string bytes;
        if (ReadOutsideFile(path, kErrorTextFileLimits, bytes))
            return CapiTextFromBytes(code, bytes);
    }
    return CapiTextFromBytes(code, "");
}

class CapiTextCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(inWork_.Entered()); }

    void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    void NextSecond() { now_ += CapiTextCache::kCheckInterval; }

    TempDir work_;
    ScopedWorkingDirectory inWork_{work_.path()};
    TempDir program_;
    const std::string programPath_ = program_.file("tarvikrm");
    std::chrono::steady_clock::time_point now_{};
    CapiTextCache cache_{[this] { return now_; }};
};

// After each change to the files, a second later, the cache gives what a reading afresh gives.
TEST_F(CapiTextCacheTest, GivesTheTextsOfAFreshReadingAfterEveryChange)
{
    const std::string current = work_.file("TARVIKRM.ERR");
    const std::string beside = program_.file("TARVIKRM.ERR");
    const std::string longLine = "3491 " + std::string(1500, 'x') + "\n3301 after the long line\n";
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"no file", [] {}},
        {"beside the program", [&] { Write(beside, "3490 beside\r\n0012 twelve\n"); }},
        {"in the current directory", [&] { Write(current, "3490 here\n"); }},
        {"edited, same size", [&] { Write(current, "3490 HERE\n"); }},
        {"same size, modification time put back",
         [&] {
             struct stat before {};
             ASSERT_EQ(stat(current.c_str(), &before), 0);
             Write(current, "3490 hers\n");
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(utimensat(AT_FDCWD, current.c_str(), times, 0), 0);
         }},
        {"a line longer than a read", [&] { Write(current, longLine); }},
        {"a directory of that name",
         [&] {
             ASSERT_EQ(std::remove(current.c_str()), 0);
             ASSERT_EQ(mkdir(current.c_str(), 0700), 0);
         }},
        {"removed from the current directory", [&] { ASSERT_EQ(rmdir(current.c_str()), 0); }},
        {"empty", [&] { Write(beside, ""); }},
        {"removed everywhere", [&] { ASSERT_EQ(std::remove(beside.c_str()), 0); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        NextSecond();
        for (std::int32_t code : {0x3490, 0x12, 0x3491, 0x3301, 0x9999})
            EXPECT_EQ(cache_.LookUp(code, programPath_), ReadAfresh(code, programPath_)) << std::hex << code;
    }
}

// The current directory may be anybody's. What is no text file of the user's there is passed
// over for the texts beside the program, and nothing waits for a pipe's writer or reads a file
// of any size.
TEST_F(CapiTextCacheTest, PassesOverWhatIsNoTextFileOfTheUsersInTheCurrentDirectory)
{
    const std::string current = work_.file("TARVIKRM.ERR");
    Write(program_.file("TARVIKRM.ERR"), "3490 beside\n");
    const auto beside = [this] {
        NextSecond();
        return cache_.LookUp(0x3490, programPath_) == "3490: beside\n";
    };
    ASSERT_EQ(::mkfifo(current.c_str(), 0600), 0);
    EXPECT_TRUE(beside()) << "a named pipe nobody writes to";
    ASSERT_EQ(std::remove(current.c_str()), 0);
    Write(current, "3490 huge\n");
    ASSERT_EQ(::truncate(current.c_str(), 8LL << 30), 0);  // sparse
    EXPECT_TRUE(beside()) << "a file of 8 GiB";
    ASSERT_EQ(::truncate(current.c_str(), 1024 * 1024 + 1), 0);
    EXPECT_TRUE(beside()) << "a file one byte beyond 1 MiB";
    ASSERT_EQ(::truncate(current.c_str(), 1024 * 1024), 0);
    NextSecond();
    EXPECT_EQ(cache_.LookUp(0x3490, programPath_), "3490: huge\n") << "1 MiB is taken";

    WhereAStrangerCanBePlayed([&] {
        Write(current, "3490 own\n");
        ASSERT_EQ(::chmod(work_.path().c_str(), 0777), 0);
        NextSecond();
        EXPECT_EQ(cache_.LookUp(0x3490, programPath_), "3490: own\n") << "the user's own, where others can write";
        const StrangersOwn theirs(current);
        EXPECT_TRUE(beside()) << "another user's, where others can write";
        ASSERT_EQ(::chmod(work_.path().c_str(), 0700), 0);
        NextSecond();
        EXPECT_NE(cache_.LookUp(0x3490, programPath_), "3490: beside\n") << "another user's, where only they could";
    });
}

TEST_F(CapiTextCacheTest, LooksAtTheFileAtMostOnceASecond)
{
    const std::string current = work_.file("TARVIKRM.ERR");
    Write(current, "3490 first\n");
    EXPECT_EQ(cache_.LookUp(0x3490, programPath_), "3490: first\n");
    Write(current, "3490 second text\n");
    now_ += CapiTextCache::kCheckInterval / 2;
    EXPECT_EQ(cache_.LookUp(0x3490, programPath_), "3490: first\n");
    NextSecond();
    EXPECT_EQ(cache_.LookUp(0x3490, programPath_), "3490: second text\n");
    // Another program path is another place to look: it is looked at at once.
    std::remove(current.c_str());
    Write(program_.file("TARVIKRM.ERR"), "3490 beside\n");
    EXPECT_EQ(cache_.LookUp(0x3490, work_.file("tarvikrm")), "3490");
    EXPECT_EQ(cache_.LookUp(0x3490, programPath_), "3490: beside\n");
}

}  // namespace
