#include "child_processes.h"

#include <dirent.h>

#include <fstream>
#include <string>

namespace vt_test {

int ChildProcesses()
{
    // Each thread lists the children it started.
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return -1;
    while (dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        std::ifstream children(std::string("/proc/self/task/") + task->d_name + "/children");
        std::string pid;
        while (children >> pid)
            ++count;
    }
    closedir(tasks);
    return count;
}

}  // namespace vt_test
