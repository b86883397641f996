/*
 * Forks a child that makes one decode, frees its pixels and sends the elapsed milliseconds back
 * through a pipe as a raw double.
 */
#include "forked_decode.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

double ForkedDecodeMilliseconds(rawcore::Decoder& decoder, const unsigned char* data, std::size_t size)
{
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    // Flushing first keeps the child from writing the parent's pending output again.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        int width = 0, height = 0;
        const auto start = std::chrono::steady_clock::now();
        delete[] decoder.Decode(data, size, &width, &height);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The exit status says only whether the whole double was written.
        _exit(write(ends[1], &ms, sizeof ms) == ssize_t(sizeof ms) ? 0 : 1);
    }
    close(ends[1]);
    double ms = -1;
    if (child < 0 || read(ends[0], &ms, sizeof ms) != ssize_t(sizeof ms))
        ms = -1;
    close(ends[0]);
    // Reaps the child, retrying only when a signal interrupts the wait.
    while (child > 0 && waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return ms;
}
