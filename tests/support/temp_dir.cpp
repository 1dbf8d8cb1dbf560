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
    : pipeDir_("TARVIK_PIPE_DIR", dir_.file("pipe")), runtime_("XDG_RUNTIME_DIR", dir_.file("runtime")),
      config_("XDG_CONFIG_HOME", dir_.file("config"))
{
    // A runtime directory is the user's own, mode 0700, as the session makes it.
    std::filesystem::create_directory(runtimeDir());
    std::filesystem::permissions(runtimeDir(), std::filesystem::perms::owner_all);
}
