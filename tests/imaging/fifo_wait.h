// A FIFO a test names like a raw file, and whether a thread of this process
// is held waiting to open it (opening a FIFO for reading waits until
// something opens it for writing). Compiled without the Windows macros.
#pragma once

#include <string>

namespace vt_test {

// Makes a FIFO at a Linux path; false when it cannot be made.
bool MakeFifo(const std::string& unixPath);

// The calling thread's id as the kernel knows it.
int KernelThreadId();

// Whether the thread tid of this process is held in a system call that
// opens the FIFO at unixPath and waits for its other end.
bool WaitsToOpenFifo(int tid, const std::string& unixPath);

// Opens the FIFO at unixPath for writing, without waiting, and closes it
// again: a thread waiting to open it for reading goes on.
void OpenFifoOtherEnd(const std::string& unixPath);

}  // namespace vt_test
