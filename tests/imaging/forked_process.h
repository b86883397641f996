// Test code run in a process forked for it, for the raw decoder's native
// test programs: a case that decodes, confines itself or may crash does so
// in a process of its own, as the raw helper's worker does, and reports
// through its exit status and what it writes. Compiled without the Windows
// macros.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace vt_test {

// The exit status of a forked process whose body returned false.
const int kBodyFailed = 91;

struct Forked {
    int status = -1;     // as waitpid gives it
    std::string output;  // what the process wrote to its out descriptor
};

// Runs body in a process forked for it, which exits 0 when body returns
// true and kBodyFailed when it returns false; body may write to out. With
// look, the process then closes out and waits, and look is given its
// process id once all it wrote was read, before it goes on to exit.
Forked RunForked(const std::function<bool(int out)>& body,
                 const std::function<void(pid_t)>& look = nullptr);

// A wait status as words: "exit status 3", "killed by Segmentation fault".
std::string DescribeStatus(int status);

// Writes size bytes to fd at once, as a pipe or a file takes them.
bool Put(int fd, const void* data, std::size_t size);

// The bytes of the file write writes at a path it is given, in a temporary
// folder removed again; empty when it cannot be written.
std::vector<unsigned char> WrittenBytes(const std::function<bool(const std::string& path)>& write);

}  // namespace vt_test
