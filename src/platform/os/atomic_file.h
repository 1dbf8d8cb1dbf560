#pragma once
// Small files read whole and replaced in one step: a reader, or the next start after a crash,
// finds either the old contents or the new ones, never a mix or a cut-off file.
#include <cstddef>
#include <string>
#include <string_view>

// Reads a regular file of at most 16 MiB whole, through the careful reader (careful_file.h): in
// a directory that others can write, only a file of the user's or root's. A missing file is
// created empty (mode 0600) when `create` is set, and reads as empty otherwise. Returns false
// with errno set when the file can be neither read nor created.
[[nodiscard]] bool ReadWholeFile(const std::string& path, bool create, std::string& contents);

// Writes the contents to a temporary file beside the target, flushes it to the disk and renames
// it over the target. A target or directory that is write-protected fails the write (see
// IsWriteProtected). Returns false with errno set, and the old file untouched, when it fails.
//
// A symbolic link at path is followed (and kept) by the link rule (FollowTrustedLinks): only
// when it is the writer's own or root's; another's link fails the write with EACCES. The
// temporary file ".<name>.tarvik-tmp-XXXXXX" is made 0600 and locked (flock) while it is
// written; temporary files of that pattern that nobody holds locked are what a killed write
// left, and each write removes them. No other file is touched.
[[nodiscard]] bool ReplaceFileContents(const std::string& path, std::string_view contents);

// A file-size limit (ulimit -f) raises SIGXFSZ, which ends a process in the middle of a write;
// ignored, the write fails with EFBIG instead and ReplaceFileContents reports it. For the
// program's start.
void LetWritesFailAtTheFileSizeLimit();

// A file or directory whose mode grants nobody write access counts as write-protected for every
// caller, the superuser included, in the way a read-only attribute binds everyone.
bool IsWriteProtected(const std::string& path);
