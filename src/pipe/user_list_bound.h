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
        if (taken_ >= kMaxListedUsers || (first_ && entry == *first_))
            return false;
        if (!first_)
            first_ = entry;
        ++taken_;
        return true;
    }

private:
    std::optional<UserEntry> first_;
    std::size_t taken_ = 0;
};
