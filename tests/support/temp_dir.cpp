#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarvik-test-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

TempPipeRoot::TempPipeRoot()
{
    if (const char* old = std::getenv("TARVIK_PIPE_DIR")) {
        previous_ = old;
        hadPrevious_ = true;
    }
    ::setenv("TARVIK_PIPE_DIR", root().c_str(), 1);
}

TempPipeRoot::~TempPipeRoot()
{
    if (hadPrevious_)
        ::setenv("TARVIK_PIPE_DIR", previous_.c_str(), 1);
    else
        ::unsetenv("TARVIK_PIPE_DIR");
}
