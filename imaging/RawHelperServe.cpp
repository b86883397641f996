#include "RawHelperServe.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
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

// One request's packet on socket: its word and its two descriptors. False
// when the other side closed the socket or sent anything else; whatever
// descriptors came with it are closed then.
bool Receive(int socket, std::uint64_t& word, int& input, int& answer)
{
    rawwire::Packet packet;
    ssize_t n;
    do
        n = recvmsg(socket, &packet.message, MSG_CMSG_CLOEXEC);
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

// The worker, from the fork on: it ends with the server, holds its socket
// to the server (RawHelperWire.h's worker descriptors) and no other
// descriptor of the server's, and answers requests until one says it is
// the last.
[[noreturn]] void RunWorker(pid_t server, int socket, int nothing, WarmUp warmUp, Request request)
{
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != server ||
        dup2(socket, rawwire::kWorkerSocket) != rawwire::kWorkerSocket || dup2(nothing, STDOUT_FILENO) != STDOUT_FILENO ||
        dup2(nothing, STDERR_FILENO) != STDERR_FILENO || close_range(STDERR_FILENO + 1, ~0u, 0) != 0 || !warmUp())
        _exit(3);
    for (;;) {
        std::uint64_t word;
        int input, answer;
        if (!Receive(rawwire::kWorkerSocket, word, input, answer))
            _exit(0);
        const Outcome outcome = request(word == rawwire::kDecode, input, answer);
        close(input);
        close(answer);
        if (outcome.status != 0)
            _exit(outcome.status);
        const std::uint64_t said = outcome.again ? rawwire::kWorkerReady : rawwire::kWorkerDone;
        if (write(rawwire::kWorkerSocket, &said, sizeof said) != ssize_t(sizeof said) || !outcome.again)
            _exit(0);
    }
}

// The server's one worker, forked ahead of the request it will answer.
class Worker {
public:
    Worker(WarmUp warmUp, Request request) : warmUp_(warmUp), request_(request) {}
    ~Worker() { End(true); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Forks a worker when there is none, or when the one there is done.
    void Ready(int nothing)
    {
        if (done_)
            End(true);
        if (pid_ > 0)
            return;
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        const pid_t server = getpid();
        const pid_t pid = fork();
        if (pid == 0)
            RunWorker(server, ends[1], nothing, warmUp_, request_);
        close(ends[1]);
        if (pid < 0) {
            close(ends[0]);
            return;
        }
        pid_ = pid;
        socket_ = ends[0];
    }

    // Hands the request to the worker and waits until it has answered: 0
    // when it answered (and takes the next request, or is done and is ended
    // once the answer is reported), else the wait status of the worker,
    // which is then gone (-1 when there was none).
    std::int64_t Run(std::uint64_t word, int input, int answer)
    {
        const bool passed = pid_ > 0 && rawwire::SendRequest(socket_, word, input, answer, MSG_NOSIGNAL);
        close(input);
        close(answer);
        if (!passed)
            return End(true);
        std::uint64_t reply = ~std::uint64_t(0);
        ssize_t n;
        do
            n = recv(socket_, &reply, sizeof reply, 0);
        while (n < 0 && errno == EINTR);
        if (n == ssize_t(sizeof reply) && (reply == rawwire::kWorkerReady || reply == rawwire::kWorkerDone)) {
            done_ = reply == rawwire::kWorkerDone;
            return 0;
        }
        // The socket ends as the worker exits; a worker that said anything
        // else is not waited for.
        return End(n != 0);
    }

private:
    // Reaps the worker, killed first when it might not be exiting: its wait
    // status.
    std::int64_t End(bool killFirst)
    {
        if (pid_ <= 0)
            return -1;
        close(socket_);
        int status = -1;
        if (killFirst)
            kill(pid_, SIGKILL);
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        socket_ = -1;
        done_ = false;
        return status;
    }

    const WarmUp warmUp_;
    const Request request_;
    pid_t pid_ = -1;
    int socket_ = -1;
    bool done_ = false;
};

}  // namespace

int Serve(int argc, char** argv, WarmUp warmUp, Request request)
{
    if (argc != 2 || std::strcmp(argv[1], rawwire::kServe) != 0) {
        std::fprintf(stderr, "usage: veltrane-raw serve < unix-socket\n");
        return 2;
    }
    // Started by one of the program's threads, which talks to it alone:
    // should that thread or the program end first, so does this.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() == 1)
        return 3;
    // What a worker writes as its error output goes nowhere.
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing < 0)
        return 3;
    Worker worker(warmUp, request);
    worker.Ready(nothing);
    for (;;) {
        std::uint64_t word;
        int input, answer;
        if (!Receive(STDIN_FILENO, word, input, answer))
            return 0;
        worker.Ready(nothing);
        const std::uint64_t reply = std::uint64_t(worker.Run(word, input, answer));
        if (send(STDIN_FILENO, &reply, sizeof reply, MSG_NOSIGNAL) != ssize_t(sizeof reply))
            return 0;
        // The next request meets a worker that is ready.
        worker.Ready(nothing);
    }
}

}  // namespace rawserve
