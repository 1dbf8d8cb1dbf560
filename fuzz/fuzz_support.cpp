#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

void FuzzCheckFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

namespace {

struct ScratchDirectory {
    std::string directory;
    std::string file;

    ScratchDirectory()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarvik-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        directory = pattern;
        file = directory + "/input";
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
};

ScratchDirectory& Scratch()
{
    static ScratchDirectory scratch;
    return scratch;
}

}  // namespace

const std::string& ScratchFilePath()
{
    return Scratch().file;
}

namespace {

void PutScratchFile(std::string_view bytes, std::ios::openmode mode)
{
    std::ofstream out(ScratchFilePath(), std::ios::binary | mode);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

}  // namespace

void WriteScratchFile(std::string_view bytes)
{
    PutScratchFile(bytes, std::ios::trunc);
}

void AppendScratchFile(std::string_view bytes)
{
    PutScratchFile(bytes, std::ios::app);
}
