#include "RawHelperServe.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "RawHelperPacket.h"
#include "RawHelperWire.h"

namespace rawserve {

namespace {

// One request's packet: its word and its two descriptors. False when the
// program closed the socket or sent anything else; whatever descriptors
// came with it are closed then.
bool Receive(std::uint64_t& word, int& input, int& answer)
{
    rawwire::Packet packet;
    ssize_t n;
    do
        n = recvmsg(STDIN_FILENO, &packet.message, MSG_CMSG_CLOEXEC);
    while (n < 0 && errno == EINTR);
    word = packet.word;
    int fds[2] = {-1, -1};
    std::size_t count = 0;
    for (cmsghdr* c = n > 0 ? CMSG_FIRSTHDR(&packet.message) : nullptr; c; c = CMSG_NXTHDR(&packet.message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        const std::size_t here = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < here; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            if (count < 2)
                fds[count] = fd;
            else
                close(fd);
            ++count;
        }
    }
    if (n != ssize_t(sizeof packet.word) || (packet.message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) || count != 2 ||
        (word != rawwire::kDecode && word != rawwire::kPreview)) {
        for (int fd : fds)
            if (fd >= 0)
                close(fd);
        return false;
    }
    input = fds[0];
    answer = fds[1];
    return true;
}

// The process for one request, from the fork on: it ends with this
// process, and has the raw file and the answer's pipe and no other
// descriptor.
[[noreturn]] void Answer(pid_t server, bool decode, int input, int answer, Request request)
{
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != server ||
        dup2(input, STDIN_FILENO) != STDIN_FILENO || dup2(answer, STDOUT_FILENO) != STDOUT_FILENO ||
        close_range(STDERR_FILENO + 1, ~0u, 0) != 0)
        _exit(3);
    _exit(request(decode));
}

}  // namespace

int Serve(int argc, char** argv, Request request)
{
    if (argc != 2 || std::strcmp(argv[1], rawwire::kServe) != 0) {
        std::fprintf(stderr, "usage: veltrane-raw serve < unix-socket\n");
        return 2;
    }
    // Started by one of the program's threads, which talks to it alone:
    // should that thread or the program end first, so does this.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() == 1)
        return 3;
    const pid_t server = getpid();
    for (;;) {
        std::uint64_t word;
        int input, answer;
        if (!Receive(word, input, answer))
            return 0;
        const pid_t child = fork();
        if (child == 0)
            Answer(server, word == rawwire::kDecode, input, answer, request);
        close(input);
        close(answer);
        int status = -1;
        while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        std::uint64_t reply = std::uint64_t(std::int64_t(status));
        if (send(STDIN_FILENO, &reply, sizeof reply, MSG_NOSIGNAL) != ssize_t(sizeof reply))
            return 0;
    }
}

}  // namespace rawserve
