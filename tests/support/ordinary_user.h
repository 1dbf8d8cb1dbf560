#pragma once
// Ownership and write checks as an ordinary user meets them. Root may write anywhere, so to root
// every directory of the system's is its own: run as root, a test takes the effective user and
// group of "nobody" for the life of the object. Run as anyone else, nothing changes.
#include <pwd.h>
#include <unistd.h>

class ScopedOrdinaryUser {
public:
    ScopedOrdinaryUser()
    {
        if (::geteuid() != 0) {
            ready_ = true;
            return;
        }
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody || ::setegid(nobody->pw_gid) != 0)
            return;
        if (::seteuid(nobody->pw_uid) != 0) {
            (void)::setegid(group_);
            return;
        }
        switched_ = ready_ = true;
    }
    ~ScopedOrdinaryUser()
    {
        if (switched_) {
            (void)::seteuid(0);
            (void)::setegid(group_);
        }
    }
    ScopedOrdinaryUser(const ScopedOrdinaryUser&) = delete;
    ScopedOrdinaryUser& operator=(const ScopedOrdinaryUser&) = delete;

    // False when root could not become nobody (no such user).
    bool Ready() const { return ready_; }

private:
    gid_t group_ = ::getegid();
    bool switched_ = false;
    bool ready_ = false;
};
