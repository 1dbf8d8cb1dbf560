#pragma once
// What the fuzz targets share: a check that stops the run with a message, the input as text, and
// a scratch directory for targets whose reader takes a file name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Each target defines this: run one input, return 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

[[noreturn]] void FuzzCheckFailed(const char* condition, const char* file, int line);

// Unlike assert, stays on in every build: a broken rule is what the fuzzer is looking for.
#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : FuzzCheckFailed(#condition, __FILE__, __LINE__))

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A file in a directory of its own below $TMPDIR (or /tmp), made on first use and removed with it
// when the process ends. Holds bytes as given.
const std::string& ScratchFilePath();
void WriteScratchFile(std::string_view bytes);
void AppendScratchFile(std::string_view bytes);
