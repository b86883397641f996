// The Linux processes this process started that have not been reaped yet,
// running or ended. Compiled without the Windows macros.
#pragma once

namespace vt_test {

int ChildProcesses();

}  // namespace vt_test
