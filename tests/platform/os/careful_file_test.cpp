// The one careful reader and writer of files that anyone may have put in the program's way.
#include "platform/os/careful_file.h"

#include "support/file_bytes.h"
#include "support/stranger.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCap = 1000;
constexpr OutsideFileLimits kLimits{kCap};

// Reads path, giving the contents or "errno N" for a refusal.
std::string Outcome(const std::string& path, const OutsideFileLimits& limits = kLimits)
{
    std::string contents = "untouched";
    if (ReadOutsideFile(path, limits, contents))
        return contents;
    const int error = errno;
    EXPECT_EQ(contents, "untouched") << "a refusal leaves the caller's text alone";
    return "errno " + std::to_string(error);
}

std::string Errno(int error) { return "errno " + std::to_string(error); }

// What is not a file of the right kind or size is refused at once: nothing waits for a pipe's
// writer, reads a device without end or holds a sparse file of any size in memory.
TEST(CarefulFile, TakesOnlyARegularFileUpToItsCap)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    fs::create_directory(dir.file("directory"));
    WriteFileBytes(dir.file("huge"), "");
    fs::resize_file(dir.file("huge"), std::uintmax_t{8} << 30);  // sparse: 8 GiB of nothing
    WriteFileBytes(dir.file("at the cap"), std::string(kCap, 'x'));
    WriteFileBytes(dir.file("beyond"), std::string(kCap + 1, 'x'));
    fs::create_symlink(dir.file("fifo"), dir.file("link to the fifo"));
    const struct {
        std::string path;
        std::string outcome;
    } cases[] = {
        {dir.file("fifo"), Errno(EINVAL)},
        {dir.file("link to the fifo"), Errno(EINVAL)},
        {"/dev/zero", Errno(EINVAL)},
        {dir.file("directory"), Errno(EISDIR)},
        {dir.file("huge"), Errno(EFBIG)},
        {dir.file("beyond"), Errno(EFBIG)},
        {dir.file("missing"), Errno(ENOENT)},
        {dir.file("at the cap"), std::string(kCap, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Outcome(c.path), c.outcome);
    }
    const OutsideFileLimits cut{kCap, OutsideFileLimits::Larger::cut};
    EXPECT_EQ(Outcome(dir.file("beyond"), cut), std::string(kCap, 'x')) << "read only as far as the cap";
}

// In a directory that others can write, or reached through one, only a file of the user's or
// root's is taken; elsewhere, and for a file of the user's own choice, anyone's.
TEST(CarefulFile, WhereOthersCanWriteTakesOnlyAFileOfTheUsersOrRoots)
{
    // Room for whatever a stranger's file holds: only its owner counts here.
    const OutsideFileLimits limits{std::size_t{1} << 20};
    const auto outcome = [&limits](const std::string& path) { return Outcome(path, limits); };
    TempDir dir;
    WhereAStrangerCanBePlayed([&] {
        for (const char* place : {"open", "private"}) {
            fs::create_directory(dir.file(place));
            WriteFileBytes(dir.file(place) + "/own", "own");
            WriteFileBytes(dir.file(place) + "/theirs", "theirs");
        }
        ASSERT_EQ(::chmod(dir.file("open").c_str(), 0777), 0);
        ASSERT_EQ(::chmod(dir.file("private").c_str(), 0755), 0);
        const StrangersOwn openTheirs(dir.file("open/theirs"));
        const StrangersOwn privateTheirs(dir.file("private/theirs"));
        // Our own link, from a private directory into the open one.
        fs::create_symlink(dir.file("open/theirs"), dir.file("private/link into the open"));

        EXPECT_EQ(outcome(dir.file("open/own")), "own");
        EXPECT_EQ(outcome(dir.file("open/theirs")), Errno(EACCES));
        EXPECT_EQ(outcome(dir.file("private/link into the open")), Errno(EACCES));
        EXPECT_NE(outcome(dir.file("private/theirs")), Errno(EACCES)) << "only its owner could have put it there";
        const OutsideFileLimits chosen{limits.largest, OutsideFileLimits::Larger::refused,
                                       OutsideFileLimits::Owner::anyone};
        EXPECT_NE(Outcome(dir.file("open/theirs"), chosen), Errno(EACCES));
        if (StrangerPlayedBySuperuser()) {
            ASSERT_EQ(::chown(dir.file("open/theirs").c_str(), 0, 0), 0);
            EXPECT_EQ(outcome(dir.file("open/theirs")), "theirs") << "root's is taken";
        }
    });
}

// A file the user names may be a pipe (a shell's <(...)): it is read as a stream, with the
// same cap, and a device without end is refused at it.
TEST(CarefulFile, AStreamIsReadUpToTheCap)
{
    const OutsideFileLimits streams{kCap, OutsideFileLimits::Larger::refused, OutsideFileLimits::Owner::anyone,
                                    OutsideFileLimits::Streams::read};
    // The writer of a stream that was refused half-way meets a closed pipe.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    for (const std::size_t size : {std::size_t{0}, kCap, kCap + 1, 100 * kCap}) {
        SCOPED_TRACE(size);
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        std::thread writer([&] {
            const std::string bytes(size, 'u');
            (void)!::write(pipe[1], bytes.data(), bytes.size());
            ::close(pipe[1]);
        });
        // As the shell hands it on: a link in /proc.
        EXPECT_EQ(Outcome("/proc/self/fd/" + std::to_string(pipe[0]), streams),
                  size <= kCap ? std::string(size, 'u') : Errno(EFBIG));
        ::close(pipe[0]);  // a writer held up by a full pipe gets EPIPE
        writer.join();
    }
    std::signal(SIGPIPE, previous);
    EXPECT_EQ(Outcome("/dev/zero", streams), Errno(EFBIG));
}

// The link rule of every write: a link is followed only when it is the user's or root's.
TEST(CarefulFile, AnAppendFollowsOnlyLinksOfTheUserOrRootAndMakesANewFileForItsOwnerAlone)
{
    TempDir dir;
    WhereAStrangerCanBePlayed([&] {
        WriteFileBytes(dir.file("victim"), "precious\n");
        const std::string planted = StrangersLinkTo(dir.path(), dir.file("victim"));
        fs::create_symlink(planted, dir.file("own link onto theirs"));
        fs::create_symlink(dir.file("victim"), dir.file("own link"));
        for (const std::string& path : {planted, dir.file("own link onto theirs")}) {
            SCOPED_TRACE(path);
            errno = 0;
            EXPECT_FALSE(AppendToFile(path, "", "appended\n"));
            EXPECT_EQ(errno, EACCES);
        }
        EXPECT_EQ(ReadFileBytes(dir.file("victim")), "precious\n");
        EXPECT_TRUE(AppendToFile(dir.file("own link"), "header\n", "appended\n"));
        EXPECT_EQ(ReadFileBytes(dir.file("victim")), "precious\nappended\n") << "a header goes only into an empty file";
    });

    const mode_t before = ::umask(0);
    const bool appended = AppendToFile(dir.file("new"), "header\n", "first\n");
    ::umask(before);
    ASSERT_TRUE(appended);
    EXPECT_EQ(ReadFileBytes(dir.file("new")), "header\nfirst\n");
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("new").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

}  // namespace
