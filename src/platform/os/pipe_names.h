#pragma once
// Where a command pipe name lives on this system. A name "\PIPE\REST" (any case, '/' allowed for
// '\') is the socket <pipe root>/REST with '\' turned into '/' and the rest upper-cased, since pipe
// names ignore case; a name beginning with '/' is a socket path as it stands.
#include <optional>
#include <string>
#include <string_view>

// $TARVIK_PIPE_DIR, else $XDG_RUNTIME_DIR/pipe, else /tmp/pipe-<uid>; without trailing '/'.
std::string PipeRootDirectory();

// Whether pipeName is a "\PIPE\" name, whose socket lives in the pipe root.
bool IsPipeRootName(std::string_view pipeName);

// The socket path for a pipe name, or nothing when the name is not a pipe name or the path does
// not fit a socket address.
std::optional<std::string> PipeSocketPath(std::string_view pipeName);

// Creates the directories up to the socket's parent; the pipe root itself gets mode 0700.
// Returns false with errno set when that fails.
bool EnsureSocketDirectory(const std::string& socketPath);
