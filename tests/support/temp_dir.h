#pragma once
// A fresh directory for one test, removed with everything in it when the test ends.
#include "support/scoped_env.h"

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A private pipe root for one test: TARVIK_PIPE_DIR points into a TempDir while it lives. The
// runtime and configuration directories (XDG_RUNTIME_DIR, XDG_CONFIG_HOME) point there too, so
// that a program the test starts meets neither another test's running monitor nor its shared
// profile.
class TempPipeRoot {
public:
    TempPipeRoot();
    TempPipeRoot(const TempPipeRoot&) = delete;
    TempPipeRoot& operator=(const TempPipeRoot&) = delete;

    std::string root() const { return dir_.file("pipe"); }
    std::string runtimeDir() const { return dir_.file("runtime"); }
    std::string configHome() const { return dir_.file("config"); }

private:
    TempDir dir_;
    ScopedEnv pipeDir_;
    ScopedEnv runtime_;
    ScopedEnv config_;
};
