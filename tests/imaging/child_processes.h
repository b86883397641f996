// The Linux processes this process started that have not been reaped yet,
// running or ended, and what /proc shows of the processes those started
// (the raw helper's worker). Compiled without the Windows macros.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vt_test {

int ChildProcesses();

// The ids of those processes.
std::vector<int> ChildProcessIds();

// The ids of the processes those processes started.
std::vector<int> GrandchildProcessIds();

// ChildProcesses() once it is count, or after half a minute.
int AwaitChildProcesses(int count);

// Kills each process the calling thread started with SIGKILL and waits
// until it has ended, leaving it to be reaped; returns how many there were.
int KillThreadChildProcesses();

// One look at a running process.
struct ProcessView {
    // The process that started it.
    int parent = 0;
    // Its status lines "NoNewPrivs" and "Seccomp" (the filter's mode).
    std::string noNewPrivs;
    std::string seccomp;
    // Each descriptor: what it refers to ("/dev/null", "socket:[...]",
    // "pipe:[...]", a file's path), and whether it was opened for reading
    // only.
    std::map<int, std::string> descriptors;
    std::map<int, bool> readOnly;
    // The processor time it has used, and the soft limit of it (-1: none).
    double processorSeconds = 0;
    long processorLimit = -1;
};

// False when the process is gone or could not be read whole.
bool ViewProcess(int pid, ProcessView& view);

}  // namespace vt_test
