#include "support/stranger.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

constexpr uid_t kStrangerAsSuperuser = 54321;

bool inOwnNamespace = false;

bool IsSuperuser() { return ::geteuid() == 0 && !inOwnNamespace; }

bool WriteProcFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path);
    file << text;
    file.flush();
    return static_cast<bool>(file);
}

// Enters a user namespace in which this user is root, and a mount namespace of its own whose
// mounts reach nobody outside. The reason when the kernel refuses.
std::string EnterOwnNamespaces()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return std::string("no user namespace for this user: ") + std::strerror(errno);
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return "the user namespace takes no uid map";
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("the mounts cannot be made private: ") + std::strerror(errno);
    return {};
}

}  // namespace

bool StrangerPlayedBySuperuser() { return IsSuperuser(); }

uid_t StrangerUid()
{
    if (IsSuperuser())
        return kStrangerAsSuperuser;
    uid_t overflow = 65534;
    std::ifstream("/proc/sys/kernel/overflowuid") >> overflow;
    return overflow;
}

void WhereAStrangerCanBePlayed(const std::function<void()>& body)
{
    if (IsSuperuser()) {
        body();
        return;
    }
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    std::fflush(nullptr);  // nothing written so far is written twice
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        const std::string refused = EnterOwnNamespaces();
        if (!refused.empty()) {
            (void)!::write(report[1], refused.data(), refused.size());
            ::_exit(2);
        }
        inOwnNamespace = true;
        body();
        // The failures were reported as they came; the status says whether there were any.
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(report[1]);
    std::string refused;
    char buffer[256];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        refused.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!refused.empty())
        GTEST_SKIP() << refused;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the test failed in its user namespace";
}

namespace {

// The superuser's things that stay what they are, bound read-only over path, so that nothing
// through them can be changed or removed. Notes the mount in mounted.
void BindTheSuperusersOver(const std::string& path, std::string& mounted)
{
    struct stat status {};
    ASSERT_EQ(::lstat(path.c_str(), &status), 0) << path;
    const char* source = S_ISDIR(status.st_mode) ? "/usr" : "/etc/passwd";
    ASSERT_EQ(::mount(source, path.c_str(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
    mounted = path;
    ASSERT_EQ(::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    ASSERT_EQ(::lstat(path.c_str(), &status), 0);
    ASSERT_EQ(status.st_uid, StrangerUid()) << source << " is not the superuser's";
}

}  // namespace

StrangersOwn::StrangersOwn(const std::string& path)
{
    if (IsSuperuser())
        EXPECT_EQ(::lchown(path.c_str(), kStrangerAsSuperuser, kStrangerAsSuperuser), 0) << path;
    else
        BindTheSuperusersOver(path, mounted_);
}

StrangersOwn::~StrangersOwn()
{
    if (!mounted_.empty())
        ::umount2(mounted_.c_str(), MNT_DETACH);
}

std::string StrangersLinkTo(const std::string& directory, const std::string& target)
{
    if (IsSuperuser()) {
        const std::string link = directory + "/strangers-link";
        EXPECT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
        EXPECT_EQ(::lchown(link.c_str(), kStrangerAsSuperuser, kStrangerAsSuperuser), 0) << link;
        return link;
    }
    const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << target;
    EXPECT_EQ(::dup2(fd, STDIN_FILENO), STDIN_FILENO);
    ::close(fd);
    struct stat status {};
    EXPECT_EQ(::lstat("/dev/stdin", &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode) && status.st_uid == StrangerUid()) << "/dev/stdin is not the superuser's link";
    return "/dev/stdin";
}
