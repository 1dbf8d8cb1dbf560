#pragma once
// Who may stand behind a command pipe. The pipe root is shared ground (/tmp/pipe-<uid> is a name
// anybody can predict), so neither side takes a root, or a server, that another user could have
// put there: a fake server could otherwise list names of its own and confirm commands it never
// passed on.
//
// Trusted are the user's own uid, root, and the one user that TARVIK_PIPE_OWNER names (a user
// name or a number): the server's system account when the server runs as one.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

inline constexpr char kPipeOwnerVariable[] = "TARVIK_PIPE_OWNER";

bool IsTrustedPipeOwner(uid_t uid);

// Why TARVIK_PIPE_OWNER trusts nobody although it holds a number: one beyond the uids the
// system has, or (uid_t)-1. The messages of the refusals below carry it. Nothing otherwise.
std::optional<std::string> PipeOwnerProblem();

// Why the pipe root at path must not be used, naming it: not a directory, owned by an untrusted
// user, or writable by its group or others. Nothing when it is sound, or does not exist yet.
std::optional<std::string> PipeRootProblem(const std::string& path);

// The same for the pipe root that pipeName lives in; nothing for a name given as a socket path
// or no pipe name at all.
std::optional<std::string> PipeRootProblemFor(std::string_view pipeName);

// Why the server on the connected socket fd is not trusted ("runs as uid N ..."); nothing when
// it runs as a trusted user.
std::optional<std::string> PeerProblem(int fd);

// For messages: why pipeName is refused, its root or the server found there now; nothing when
// neither is (or nobody listens).
std::optional<std::string> PipeTrustProblem(std::string_view pipeName);
