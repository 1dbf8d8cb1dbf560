#include "pipe/capi_text_cache.h"

#include "pipe/capi_texts.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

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

    for (const std::string& path : ErrorTextFileCandidates(programPath)) {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0)
            continue;
        FileStamp stamp{path, status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
        if (stamp_ && stamp == *stamp_)
            return;
        const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "r"));
        if (!file)
            continue;  // as a lookup afresh: the next place is tried
        // The stamp of what is read, should the file have been replaced since the look above.
        if (::fstat(fileno(file.get()), &status) == 0)
            stamp = FileStamp{path, status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
        bytes_.clear();
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
            bytes_.append(buffer, n);
        stamp_ = std::move(stamp);
        texts_.clear();
        return;
    }
    stamp_.reset();
    bytes_.clear();
    texts_.clear();
}
