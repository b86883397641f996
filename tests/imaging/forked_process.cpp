/*
 * Runs test code in a forked child, collecting what it writes and how it ends, and adds small
 * helpers around that. The child writes through one pipe, which the parent drains until end of
 * file. A second pipe holds the child back before it exits while an optional look callback
 * inspects it. DescribeStatus turns a wait status into words, Put wraps a single write, and
 * WrittenBytes reads back a file made in a throwaway directory.
 */
#include "forked_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace vt_test {

Forked RunForked(const std::function<bool(int out)>& body, const std::function<void(pid_t)>& look)
{
    Forked forked;
    int ends[2], go[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return forked;
    if (pipe2(go, O_CLOEXEC) != 0) {
        close(ends[0]);
        close(ends[1]);
        return forked;
    }
    // Flushed before the fork so that buffered stdio output is not written twice, once by each
    // process.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        close(go[1]);
        const bool gave = body(ends[1]);
        close(ends[1]);
        char end;
        // The child blocks until the parent closes go[1], which read reports as end of file; a
        // read cut off by a signal is retried.
        while (look && read(go[0], &end, 1) < 0 && errno == EINTR) {
        }
        _exit(gave ? 0 : kBodyFailed);
    }
    close(ends[1]);
    close(go[0]);
    char buffer[65536];
    ssize_t n;
    // Reads until every write end is closed, which happens in the child at close(ends[1]) or at
    // exit.
    while ((n = read(ends[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        forked.output.append(buffer, std::size_t(n > 0 ? n : 0));
    close(ends[0]);
    if (look && child > 0)
        look(child);
    close(go[1]);
    while (child > 0 && waitpid(child, &forked.status, 0) < 0 && errno == EINTR) {
    }
    return forked;
}

std::string DescribeStatus(int status)
{
    if (WIFSIGNALED(status))
        return std::string("killed by ") + strsignal(WTERMSIG(status));
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

bool Put(int fd, const void* data, std::size_t size)
{
    return write(fd, data, size) == ssize_t(size);
}

std::vector<unsigned char> WrittenBytes(const std::function<bool(const std::string& path)>& write)
{
    char dir[] = "/tmp/raw_test_XXXXXX";
    if (!mkdtemp(dir))
        return {};
    const std::string path = std::string(dir) + "/file";
    std::vector<unsigned char> bytes;
    if (write(path)) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(path.c_str());
    rmdir(dir);
    return bytes;
}

}  // namespace vt_test
