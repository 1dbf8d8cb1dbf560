// Another user on the machine must not be able to stand in for the server: neither side takes a
// pipe root that user could have made or can write, and the client talks only to a server of a
// trusted user.
#include "platform/os/named_pipe.h"
#include "platform/os/named_pipe_server.h"
#include "platform/os/pipe_names.h"
#include "platform/os/pipe_trust.h"
#include "support/scoped_env.h"
#include "support/strangers_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

constexpr char kPipe[] = "\\PIPE\\TARVIK.CMD";

bool IsSuperuser() { return ::geteuid() == 0; }

os2::Result OpenAndClose(std::string_view name)
{
    HPIPE pipe = 0;
    const os2::Result result = DosOpen(name, &pipe);
    if (result == os2::NO_ERROR) {
        EXPECT_EQ(DosClose(pipe), 0u);
    }
    return result;
}

TEST(PipeTrust, APipeRootOfAnotherUserOrWritableByOthersIsRefusedByBothSides)
{
    struct Case {
        const char* what;
        mode_t mode;
        uid_t owner;          // kStranger needs the superuser
        const char* ownerVariable;
        const char* problem;  // in the message; null: accepted
    };
    const Case cases[] = {
        {"own, private", 0700, ::geteuid(), nullptr, nullptr},
        {"own, others may read", 0755, ::geteuid(), nullptr, nullptr},
        {"own, everybody may write", 0777, ::geteuid(), nullptr, "can be written by others (mode 0777)"},
        {"own, the group may write", 0770, ::geteuid(), nullptr, "can be written by others (mode 0770)"},
        {"another user's", 0700, kStranger, nullptr, "belongs to uid 54321"},
        {"the named server user's", 0755, kStranger, "54321", nullptr},
        {"another user's, someone else named", 0755, kStranger, "54322", "belongs to uid 54321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owner != ::geteuid() && !IsSuperuser())
            continue;
        TempPipeRoot root;
        ScopedEnv owner(kPipeOwnerVariable, c.ownerVariable);
        ASSERT_TRUE(std::filesystem::create_directory(root.root()));
        ASSERT_EQ(::chown(root.root().c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(root.root().c_str(), c.mode), 0);

        const auto problem = PipeRootProblem(root.root());
        NamedPipeServer server;
        const os2::Result created = server.Create(kPipe);
        if (!c.problem) {
            EXPECT_FALSE(problem) << *problem;
            EXPECT_EQ(created, os2::NO_ERROR);
            EXPECT_EQ(OpenAndClose(kPipe), os2::NO_ERROR);
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(root.root()), std::string::npos) << *problem;
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        EXPECT_EQ(created, os2::ERROR_ACCESS_DENIED);
        EXPECT_FALSE(std::filesystem::exists(root.root() + "/TARVIK.CMD"));
        EXPECT_EQ(OpenAndClose(kPipe), os2::ERROR_ACCESS_DENIED);
        EXPECT_EQ(PipeTrustProblem(kPipe), problem);
    }
}

TEST(PipeTrust, SocketsAre0600WhateverTheUmaskAndARootWithATrailingSlashIs0700)
{
    TempDir dir;
    ScopedEnv pipeDir("TARVIK_PIPE_DIR", dir.file("pipe/"));
    const mode_t umaskBefore = ::umask(0);
    NamedPipeServer server;
    const os2::Result created = server.Create(kPipe);
    ::umask(umaskBefore);
    ASSERT_EQ(created, os2::NO_ERROR);
    EXPECT_EQ(server.SocketPath(), dir.file("pipe/TARVIK.CMD"));
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("pipe").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat(server.SocketPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(PipeTrust, TheClientTalksOnlyToAServerOfATrustedUser)
{
    if (!IsSuperuser())
        GTEST_SKIP() << "a server of another user needs the superuser to start";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);  // where the stranger may bind
    const std::string path = dir.file("impostor");
    StrangersServer impostor(path);
    ASSERT_TRUE(impostor.Listening());

    EXPECT_EQ(OpenAndClose(path), os2::ERROR_ACCESS_DENIED);
    const auto problem = PipeTrustProblem(path);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("runs as uid 54321"), std::string::npos) << *problem;
    EXPECT_NE(problem->find(kPipeOwnerVariable), std::string::npos) << "the message says how to trust it";

    // The server's system account, named by the user.
    ScopedEnv owner(kPipeOwnerVariable, "54321");
    EXPECT_EQ(OpenAndClose(path), os2::NO_ERROR);
    EXPECT_FALSE(PipeTrustProblem(path));
}

}  // namespace
