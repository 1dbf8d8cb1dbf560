#pragma once
// Another user on the machine, for the rules that tell the user's own files, links and
// directories from a stranger's. The superuser plays one by giving things away (chown). An
// ordinary user cannot, but the kernel lets it into a user namespace of its own in which it is
// root and the real superuser is nobody it knows (the overflow uid): there a file or directory
// of the superuser's, bound over a place, is a stranger's, and so is a link of the superuser's.
// What a stranger's process does (serve a socket, listen for a second start) needs another
// uid of the kernel's own, which only the superuser can take.
#include <sys/types.h>

#include <functional>
#include <string>

// The uid that a stranger's things show: 54321 for the superuser, the overflow uid in the
// namespace.
uid_t StrangerUid();

// Whether the superuser plays the stranger (and root's own things are root's); false inside the
// namespace, where root is the user and the real superuser a stranger.
bool StrangerPlayedBySuperuser();

// Runs body where a stranger can be played: in this process for the superuser, otherwise in a
// child process in a user and mount namespace of its own, whose failures are the test's. When
// the kernel gives this user no such namespace, body does not run and the test is skipped with
// the reason (what the test does besides still runs).
void WhereAStrangerCanBePlayed(const std::function<void()>& body);

// Inside WhereAStrangerCanBePlayed: the regular file or directory at path is a stranger's for the
// life of the object. Its contents are not what they were in the namespace (the superuser's file
// is bound over it, read-only); only who owns it counts there.
class StrangersOwn {
public:
    explicit StrangersOwn(const std::string& path);
    ~StrangersOwn();
    StrangersOwn(const StrangersOwn&) = delete;
    StrangersOwn& operator=(const StrangersOwn&) = delete;

private:
    std::string mounted_;
};

// Inside WhereAStrangerCanBePlayed: the path of a stranger's symbolic link that leads to target,
// placed in directory. In the namespace it is the superuser's /dev/stdin, with target opened as
// the standard input.
std::string StrangersLinkTo(const std::string& directory, const std::string& target);
