// Another user on the machine must not be able to stand in for the server: neither side takes a
// pipe root that user could have made or can write, and the client talks only to a server of a
// trusted user.
#include "platform/os/named_pipe.h"
#include "platform/os/named_pipe_server.h"
#include "platform/os/pipe_names.h"
#include "platform/os/pipe_trust.h"
#include "support/scoped_env.h"
#include "support/strangers_server.h"
#include "support/stranger.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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

TEST(PipeTrust, APipeRootOfTheUserWritableByOthersIsRefusedByBothSides)
{
    const struct {
        const char* what;
        mode_t mode;
        const char* problem;  // in the message; null: accepted
    } cases[] = {
        {"private", 0700, nullptr},
        {"others may read", 0755, nullptr},
        {"everybody may write", 0777, "can be written by others (mode 0777)"},
        {"the group may write", 0770, "can be written by others (mode 0770)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempPipeRoot root;
        ASSERT_TRUE(std::filesystem::create_directory(root.root()));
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

TEST(PipeTrust, APipeRootOfAnotherUserIsRefusedByBothSidesUnlessTheOwnerVariableNamesThem)
{
    WhereAStrangerCanBePlayed([] {
        const std::string stranger = std::to_string(StrangerUid());
        // The uid_t takes a number modulo 2^32: this one would be the stranger's.
        const std::string wrapped = std::to_string(StrangerUid() + (std::uint64_t{1} << 32));
        const struct {
            const char* what;
            std::string ownerVariable;  // empty: unset
            std::vector<std::string> problem;  // in the message; empty: accepted
        } cases[] = {
            {"another user's", "", {"belongs to uid " + stranger}},
            {"the named server user's", stranger, {}},
            {"another user's, someone else named", std::to_string(StrangerUid() + 1), {"belongs to uid " + stranger}},
            {"named by a number beyond the uids", wrapped,
             {"belongs to uid " + stranger, kPipeOwnerVariable + std::string("=") + wrapped + " is no user id"}},
            {"named as uid -1", "4294967295", {"belongs to uid " + stranger, "4294967295 is no user id"}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            TempPipeRoot root;
            ScopedEnv owner(kPipeOwnerVariable, c.ownerVariable.empty() ? nullptr : c.ownerVariable.c_str());
            ASSERT_TRUE(std::filesystem::create_directory(root.root()));
            ASSERT_EQ(::chmod(root.root().c_str(), 0755), 0);
            const StrangersOwn theirs(root.root());

            const auto problem = PipeRootProblem(root.root());
            if (c.problem.empty()) {
                EXPECT_FALSE(problem) << *problem;
                EXPECT_EQ(OpenAndClose(kPipe), os2::ERROR_FILE_NOT_FOUND) << "taken, and nobody serves it";
                continue;
            }
            ASSERT_TRUE(problem);
            for (const std::string& part : c.problem)
                EXPECT_NE(problem->find(part), std::string::npos) << *problem;
            NamedPipeServer server;
            EXPECT_EQ(server.Create(kPipe), os2::ERROR_ACCESS_DENIED);
            EXPECT_FALSE(std::filesystem::exists(root.root() + "/TARVIK.CMD"));
            EXPECT_EQ(OpenAndClose(kPipe), os2::ERROR_ACCESS_DENIED);
        }
    });
}

TEST(PipeTrust, AnOwnerNumberBeyondTheUidsTrustsNobody)
{
    // 4294972008 is 4712 + 2^32.
    for (const char* number : {"4294972008", "4294967295", "99999999999999999999999"}) {
        SCOPED_TRACE(number);
        ScopedEnv owner(kPipeOwnerVariable, number);
        EXPECT_FALSE(IsTrustedPipeOwner(4712));
        EXPECT_FALSE(IsTrustedPipeOwner(static_cast<uid_t>(-1)));
        const auto problem = PipeOwnerProblem();
        ASSERT_TRUE(problem);
        EXPECT_EQ(*problem, std::string(kPipeOwnerVariable) + "=" + number +
                                " is no user id (0 to 4294967294), so it trusts nobody");
    }
    ScopedEnv owner(kPipeOwnerVariable, "4294967294");
    EXPECT_TRUE(IsTrustedPipeOwner(4294967294u));
    EXPECT_FALSE(PipeOwnerProblem());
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
    // The kernel gives every process of an ordinary user that user's uid, in any user namespace
    // it makes, and the peer credentials carry that uid: a server of another uid needs the
    // superuser to start it.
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

    {
        // A number that the uid_t would wrap round to the server's names nobody.
        ScopedEnv wrapped(kPipeOwnerVariable, "4295021617");
        EXPECT_EQ(OpenAndClose(path), os2::ERROR_ACCESS_DENIED);
        const auto refused = PipeTrustProblem(path);
        ASSERT_TRUE(refused);
        EXPECT_NE(refused->find("4295021617 is no user id"), std::string::npos) << *refused;
    }

    // The server's system account, named by the user.
    ScopedEnv owner(kPipeOwnerVariable, "54321");
    EXPECT_EQ(OpenAndClose(path), os2::NO_ERROR);
    EXPECT_FALSE(PipeTrustProblem(path));
}

}  // namespace
