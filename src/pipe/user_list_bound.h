#pragma once
// Where a user list read with FIRSTUSER and NEXTUSER ends at the latest. A server ends it with a
// short reply; one that never does (it repeats its list, or makes names up) must not keep a
// reader busy, nor fill its memory, for ever.
#include "pipe/monitor_protocol.h"

#include <cstddef>
#include <optional>
#include <string>

// Far above the users of any real server, and small enough to read in seconds.
inline constexpr std::size_t kMaxListedUsers = 100000;

class UserListBound {
public:
    // Whether entry belongs to the list: false once kMaxListedUsers are taken, and for the first
    // user coming round again (the server started over). Only the whole entry counts: two users
    // of one name are a list a server may have.
    bool Take(const UserEntry& entry)
    {
        if (taken_ >= kMaxListedUsers || (first_ && SameUser(entry, *first_)))
            return false;
        if (!first_)
            first_ = entry;
        ++taken_;
        return true;
    }

private:
    static bool SameUser(const UserEntry& a, const UserEntry& b)
    {
        return a.name == b.name && a.number == b.number && a.protocol == b.protocol;
    }

    std::optional<UserEntry> first_;
    std::size_t taken_ = 0;
};
