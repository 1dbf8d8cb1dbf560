#pragma once
// A fresh directory for one test, removed with everything in it when the test ends.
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

// A private pipe root for one test: TARVIK_PIPE_DIR points into a TempDir while it lives.
class TempPipeRoot {
public:
    TempPipeRoot();
    ~TempPipeRoot();
    TempPipeRoot(const TempPipeRoot&) = delete;
    TempPipeRoot& operator=(const TempPipeRoot&) = delete;

    std::string root() const { return dir_.file("pipe"); }

private:
    TempDir dir_;
    std::string previous_;
    bool hadPrevious_ = false;
};
