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
    // The processor time it has used, and the soft and hard limits of it
    // (-1: none).
    double processorSeconds = 0;
    long processorLimit = -1;
    long processorHardLimit = -1;
    // The soft and hard limits of its address space in bytes (-1: none).
    long long addressSpaceLimit = -1;
    long long addressSpaceHardLimit = -1;
    // The soft and hard limits of its core dumps in bytes (-1: none).
    long long coreLimit = -1;
    long long coreHardLimit = -1;
    // Its capability sets, as its status lines show them in hexadecimal:
    // "CapInh", "CapPrm", "CapEff", "CapBnd", "CapAmb".
    std::map<std::string, std::string> capabilities;
};

// False when the process is gone or could not be read whole.
bool ViewProcess(int pid, ProcessView& view);

// Whether this process holds the capability numbered capability in its
// effective set.
bool HoldsCapability(int capability);

// The ids of the processes the process pid started.
std::vector<int> ChildProcessIdsOf(int pid);

// Starts the Linux program argv[0] with that argument list, beside this
// process's descriptors that are not closed on exec; its id, -1 when it
// could not be started.
int StartProgram(const std::vector<std::string>& argv);

// Kills the process pid and reaps it when this process started it.
void KillAndReap(int pid);

// Whether the process pid has ended (reaped or not) within half a minute.
bool AwaitProcessEnd(int pid);

// A descriptor of the Linux file at path, opened for reading, that the
// programs this process starts inherit unless they are kept from it; -1
// when the file cannot be opened.
int OpenInheritable(const std::string& path);
void CloseDescriptor(int fd);

}  // namespace vt_test
