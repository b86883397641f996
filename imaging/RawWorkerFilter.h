// The confinement of the raw helper's worker, the process that runs LibRaw
// on a file: a seccomp filter that lets it make only the system calls a
// decode or a preview needs once the worker holds its descriptors, and ends
// the whole process (SIGSYS) at any other call. So code run through a fault
// of LibRaw's on a hostile file cannot open a file, reach the network, start
// a program, make a process or signal one, or map memory it could execute.
// The filter is built once, by the helper's server, and installed by each
// worker it forks. Compiled without the Windows macros.
#pragma once

#include <linux/filter.h>

#include <vector>

namespace rawworker {

class Filter {
public:
    // Builds the filter program from the allow-list (RawWorkerFilter.cpp).
    Filter();

    // Confines the calling process, every thread it has included, for good:
    // drops every capability it holds (effective, permitted, inheritable,
    // ambient, and the bounding set where it may change that), so that even
    // run by root it cannot raise a hard limit, then sets no-new-privileges
    // (which also keeps any program it could start from gaining any), then
    // the filter. False when any step failed; the worker must then not touch
    // the file.
    bool Install() const;

private:
    std::vector<sock_filter> program_;
};

}  // namespace rawworker
