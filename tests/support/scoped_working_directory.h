#pragma once
// Makes a directory the current one for the life of the object and goes back after, also when
// the test stopped early: the next test must not start in a directory that was removed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::string& directory)
    {
        char previous[4096];
        if (::getcwd(previous, sizeof previous) == nullptr)
            return;
        previous_ = previous;
        entered_ = ::chdir(directory.c_str()) == 0;
    }
    ~ScopedWorkingDirectory()
    {
        if (entered_ && ::chdir(previous_.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << previous_;
    }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

    // False when the directory could not be made the current one.
    bool Entered() const { return entered_; }

private:
    std::string previous_;
    bool entered_ = false;
};
