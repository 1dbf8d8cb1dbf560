#include "support/strangers_server.h"

#include <signal.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

StrangersServer::StrangersServer(const std::string& path, int type)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, type, 0);
        if (::setgid(kStranger) != 0 || ::setuid(kStranger) != 0 ||
            ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
            ::_exit(1);
        const char up = 1;
        (void)!::write(ready[1], &up, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char up = 0;
    listening_ = pid_ > 0 && ::read(ready[0], &up, 1) == 1;
    ::close(ready[0]);
}

StrangersServer::~StrangersServer()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}
