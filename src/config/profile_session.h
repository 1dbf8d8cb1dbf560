#pragma once
// A profile opened for one load or save and closed again when it goes, on every way out.
#include "platform/os/profile.h"

#include <string>

class ProfileSession {
public:
    explicit ProfileSession(const std::string& path) : handle_(PrfOpenProfile(path)) {}
    ~ProfileSession()
    {
        if (handle_ != 0)
            PrfCloseProfile(handle_);
    }
    ProfileSession(const ProfileSession&) = delete;
    ProfileSession& operator=(const ProfileSession&) = delete;

    // 0 when the profile could not be opened.
    HINI handle() const { return handle_; }

private:
    HINI handle_;
};
