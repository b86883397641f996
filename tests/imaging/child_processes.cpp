#include "child_processes.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace vt_test {

namespace {

// The children the thread whose /proc folder this is started.
void AddChildren(const std::string& thread, std::vector<pid_t>& ids)
{
    std::ifstream children(thread + "/children");
    pid_t pid;
    while (children >> pid)
        ids.push_back(pid);
}

}  // namespace

int ChildProcesses()
{
    std::vector<pid_t> ids;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return -1;
    while (dirent* task = readdir(tasks))
        if (task->d_name[0] != '.')
            AddChildren(std::string("/proc/self/task/") + task->d_name, ids);
    closedir(tasks);
    return int(ids.size());
}

int AwaitChildProcesses(int count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int now;
    while ((now = ChildProcesses()) != count && std::chrono::steady_clock::now() < deadline)
        usleep(1000);
    return now;
}

int KillThreadChildProcesses()
{
    std::vector<pid_t> ids;
    AddChildren("/proc/thread-self", ids);
    for (pid_t pid : ids) {
        kill(pid, SIGKILL);
        siginfo_t info;
        waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT);
    }
    return int(ids.size());
}

}  // namespace vt_test
