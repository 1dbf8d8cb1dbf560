#pragma once
// The CAPI texts of "TARVIKRM.ERR" without reading the file for every row update: the file found
// is kept in memory and read again only when another file is found or its size or times changed,
// which is looked at no more than once a second. Texts are the same as reading the file afresh.
#include "platform/os/ui_text.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CapiTextCache {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds kCheckInterval{1};

    explicit CapiTextCache(Clock clock = std::chrono::steady_clock::now) : clock_(std::move(clock)) {}

    // The text for code from the first of ErrorTextFileCandidates(programPath) that the careful
    // reader takes (kErrorTextFileLimits), as CapiTextFromBytes gives it from that file's bytes.
    std::string LookUp(std::int32_t code, const std::string& programPath);

private:
    struct FileStamp {
        std::string path;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::timespec modified{};
        std::timespec changed{};
        bool operator==(const FileStamp& other) const;
    };
    void CheckFile(const std::string& programPath);
    const std::vector<std::string>& Candidates(const std::string& programPath);

    Clock clock_;
    std::optional<std::chrono::steady_clock::time_point> checkedAt_;
    std::string checkedFor_;          // the program path of the last check
    std::optional<FileStamp> stamp_;  // none: no file could be read
    std::string bytes_;
    std::map<std::int32_t, std::string> texts_;  // from bytes_
    // The places to look, kept: the program's directory and the one beside it stay while it runs.
    std::optional<std::vector<std::string>> candidates_;
    std::string candidatesFor_;
    UiLanguage candidatesLanguage_ = UiLanguage::german;
};
