// What a save came to, and the line on standard error that says a failed one at the end.
#include "config/save_result.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What say writes to standard error.
std::string StandardErrorOf(const std::function<void()>& say)
{
    TempDir dir;
    const std::string path = dir.file("stderr");
    std::fflush(stderr);
    const int kept = ::dup(STDERR_FILENO);
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (kept < 0 || file < 0) {
        ADD_FAILURE() << "standard error cannot be redirected";
        return {};
    }
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    say();
    std::fflush(stderr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    return ReadFileBytes(path);
}

TEST(SaveResult, ASaveThatWorkedHasNoReason)
{
    const SaveResult saved = SaveResult::Saved();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(saved.saved());
    EXPECT_EQ(saved.error(), 0);
    EXPECT_EQ(saved.Reason(), "");
}

TEST(SaveResult, AFailureKeepsTheErrnoOfItsReason)
{
    errno = ENOSPC;
    const SaveResult failed = SaveResult::FailedWithErrno();
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.saved());
    EXPECT_EQ(failed.error(), ENOSPC);
    EXPECT_EQ(failed.Reason(), std::strerror(ENOSPC));
    EXPECT_EQ(SaveResult::Failed(EACCES).error(), EACCES);

    errno = 0;
    EXPECT_EQ(SaveResult::FailedWithErrno().error(), EIO) << "a failure without a reason never reads as saved";
    EXPECT_EQ(SaveResult::Failed(0).error(), EIO);
}

TEST(SaveResult, AFailedSaveIsSaidInOneLineWithWhatTheFileAndTheReason)
{
    const std::string said = StandardErrorOf(
        [] { SayWhenNotSaved(SaveResult::Failed(ENOSPC), "die Konfiguration", "/home/u/cfg/tarvikrm.INI"); });
    EXPECT_EQ(said, std::string("tarvikrm: kann die Konfiguration nicht speichern: /home/u/cfg/tarvikrm.INI: ") +
                        std::strerror(ENOSPC) + "\n");
}

TEST(SaveResult, ASaveThatWorkedSaysNothing)
{
    EXPECT_EQ(StandardErrorOf([] { SayWhenNotSaved(SaveResult::Saved(), "die Konfiguration", "/x/tarvikrm.INI"); }),
              "");
}

}  // namespace
