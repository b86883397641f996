#include "fifo_wait.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace vt_test {

namespace {

// The file a path names, as device and inode.
bool SameFile(const std::string& a, const std::string& b)
{
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The text at address in this process's memory, read so that an address
// no longer mapped fails instead of faulting.
std::string TextAt(unsigned long long address)
{
    char text[4096] = {};
    iovec local = {text, sizeof text - 1};
    iovec remote = {reinterpret_cast<void*>(address), sizeof text - 1};
    if (process_vm_readv(getpid(), &local, 1, &remote, 1, 0) <= 0)
        return std::string();
    return text;
}

}  // namespace

bool MakeFifo(const std::string& unixPath)
{
    return mkfifo(unixPath.c_str(), 0600) == 0;
}

int KernelThreadId()
{
    return int(syscall(SYS_gettid));
}

bool WaitsToOpenFifo(int tid, const std::string& unixPath)
{
    const std::string task = "/proc/self/task/" + std::to_string(tid);
    // The call a thread is held in: its number and arguments in hexadecimal
    // ("running" while it runs).
    std::ifstream syscallFile(task + "/syscall");
    std::string line;
    std::getline(syscallFile, line);
    std::istringstream fields(line);
    long number = -1;
    unsigned long long arguments[2] = {};
    if (!(fields >> number >> std::hex >> arguments[0] >> arguments[1]))
        return false;
    unsigned long long path = 0;
    if (number == SYS_openat)
        path = arguments[1];
    else if (number == SYS_open)
        path = arguments[0];
    else
        return false;
    // What it waits in, where the kernel tells ("0" where it does not).
    std::ifstream wchanFile(task + "/wchan");
    std::string wchan;
    std::getline(wchanFile, wchan);
    return (wchan == "wait_for_partner" || wchan == "0") && SameFile(TextAt(path), unixPath);
}

void OpenFifoOtherEnd(const std::string& unixPath)
{
    const int fd = open(unixPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        close(fd);
}

}  // namespace vt_test
