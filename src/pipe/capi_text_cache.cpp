#include "pipe/capi_text_cache.h"

#include "pipe/capi_texts.h"
#include "platform/os/careful_file.h"

#include <sys/stat.h>

namespace {

bool SameTime(const std::timespec& a, const std::timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool CapiTextCache::FileStamp::operator==(const FileStamp& other) const
{
    return path == other.path && device == other.device && inode == other.inode && size == other.size &&
           SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

std::string CapiTextCache::LookUp(std::int32_t code, const std::string& programPath)
{
    CheckFile(programPath);
    const auto known = texts_.find(code);
    if (known != texts_.end())
        return known->second;
    return texts_[code] = CapiTextFromBytes(code, bytes_);
}

void CapiTextCache::CheckFile(const std::string& programPath)
{
    const auto now = clock_();
    if (checkedAt_ && programPath == checkedFor_ && now - *checkedAt_ < kCheckInterval)
        return;
    checkedAt_ = now;
    checkedFor_ = programPath;

    for (const std::string& path : Candidates(programPath)) {
        // A place whose file is not taken (missing, not a regular file, too large, another
        // user's where others can write) is passed over like an empty one.
        OutsideFile file;
        if (!OpenOutsideFile(path, kErrorTextFileLimits, file))
            continue;
        const struct stat& status = file.Status();
        FileStamp stamp{path, status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
        if (stamp_ && stamp == *stamp_)
            return;
        std::string bytes;
        if (!file.Read(bytes))
            continue;
        bytes_ = std::move(bytes);
        stamp_ = std::move(stamp);
        texts_.clear();
        return;
    }
    stamp_.reset();
    bytes_.clear();
    texts_.clear();
}

const std::vector<std::string>& CapiTextCache::Candidates(const std::string& programPath)
{
    const UiLanguage language = CurrentUiLanguage();
    if (!candidates_ || programPath != candidatesFor_ || language != candidatesLanguage_) {
        candidates_ = ErrorTextFileCandidates(programPath);
        candidatesFor_ = programPath;
        candidatesLanguage_ = language;
    }
    return *candidates_;
}
