// The Linux processes this process started that have not been reaped yet,
// running or ended. Compiled without the Windows macros.
#pragma once

namespace vt_test {

int ChildProcesses();

// ChildProcesses() once it is count, or after half a minute.
int AwaitChildProcesses(int count);

// Kills each process the calling thread started with SIGKILL and waits
// until it has ended, leaving it to be reaped; returns how many there were.
int KillThreadChildProcesses();

}  // namespace vt_test
