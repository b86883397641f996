#include "child_processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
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

// The children of every thread of the process whose /proc folder this is.
bool AddProcessChildren(const std::string& process, std::vector<pid_t>& ids)
{
    DIR* tasks = opendir((process + "/task").c_str());
    if (!tasks)
        return false;
    while (dirent* task = readdir(tasks))
        if (task->d_name[0] != '.')
            AddChildren(process + "/task/" + task->d_name, ids);
    closedir(tasks);
    return true;
}

// The text of a /proc file, read at once; what could be read of it when the
// file goes away meanwhile (a descriptor closed, a process ended). Read
// line by line: the stream then takes a failed read as its end, where a
// read straight from its buffer throws.
std::string Text(const std::string& file)
{
    std::ifstream in(file);
    std::string text, line;
    while (std::getline(in, line))
        text += line + '\n';
    return text;
}

// The line of the text of a /proc file that starts with key, without the
// key.
std::string Field(const std::string& text, const std::string& key)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0) {
            const std::size_t value = line.find_first_not_of(" \t", key.size());
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    return std::string();
}

// The soft and hard limit of a line of the text of a /proc limits file
// (-1: none); false when the line is not there.
bool Limits(const std::string& text, const std::string& line, long long (&limits)[2])
{
    std::istringstream values(Field(text, line));
    std::string value[2];
    if (!(values >> value[0] >> value[1]))
        return false;
    for (int i = 0; i < 2; ++i)
        limits[i] = value[i] == "unlimited" ? -1 : std::atoll(value[i].c_str());
    return true;
}

}  // namespace

std::vector<int> ChildProcessIds()
{
    std::vector<pid_t> ids;
    AddProcessChildren("/proc/self", ids);
    return std::vector<int>(ids.begin(), ids.end());
}

std::vector<int> GrandchildProcessIds()
{
    std::vector<pid_t> ids;
    for (int child : ChildProcessIds())
        AddProcessChildren("/proc/" + std::to_string(child), ids);
    return std::vector<int>(ids.begin(), ids.end());
}

int ChildProcesses()
{
    std::vector<pid_t> ids;
    return AddProcessChildren("/proc/self", ids) ? int(ids.size()) : -1;
}

bool ViewProcess(int pid, ProcessView& view)
{
    const std::string folder = "/proc/" + std::to_string(pid);
    view = ProcessView();
    const std::string status = Text(folder + "/status");
    view.noNewPrivs = Field(status, "NoNewPrivs:");
    view.seccomp = Field(status, "Seccomp:");
    view.parent = std::atoi(Field(status, "PPid:").c_str());
    DIR* fds = opendir((folder + "/fd").c_str());
    if (!fds)
        return false;
    while (dirent* fd = readdir(fds)) {
        if (fd->d_name[0] == '.')
            continue;
        char target[4096];
        const ssize_t n = readlink((folder + "/fd/" + fd->d_name).c_str(), target, sizeof target - 1);
        const std::string flags = Field(Text(folder + "/fdinfo/" + fd->d_name), "flags:");
        if (n <= 0 || flags.empty())
            continue;
        const int number = std::atoi(fd->d_name);
        view.descriptors[number] = std::string(target, std::size_t(n));
        view.readOnly[number] = (std::strtoul(flags.c_str(), nullptr, 8) & O_ACCMODE) == O_RDONLY;
    }
    closedir(fds);
    // utime and stime are the 14th and 15th fields of stat, counted after
    // the name in parentheses, which may hold blanks.
    std::ifstream stat(folder + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i < 14; ++i)
        fields >> skip;
    if (!(fields >> user >> system))
        return false;
    view.processorSeconds = double(user + system) / double(sysconf(_SC_CLK_TCK));
    // A process that is ending may show some files empty.
    if (view.noNewPrivs.empty() || !view.parent)
        return false;
    const std::string limits = Text(folder + "/limits");
    long long cpu[2], space[2], core[2];
    if (!Limits(limits, "Max cpu time", cpu) || !Limits(limits, "Max address space", space) ||
        !Limits(limits, "Max core file size", core))
        return false;
    view.processorLimit = long(cpu[0]);
    view.processorHardLimit = long(cpu[1]);
    view.addressSpaceLimit = space[0];
    view.addressSpaceHardLimit = space[1];
    view.coreLimit = core[0];
    view.coreHardLimit = core[1];
    for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapBnd", "CapAmb"}) {
        view.capabilities[set] = Field(status, std::string(set) + ":");
        if (view.capabilities[set].empty())
            return false;
    }
    return true;
}

bool HoldsCapability(int capability)
{
    return (std::strtoull(Field(Text("/proc/self/status"), "CapEff:").c_str(), nullptr, 16) >> capability) & 1;
}

std::vector<int> ChildProcessIdsOf(int pid)
{
    std::vector<pid_t> ids;
    AddProcessChildren("/proc/" + std::to_string(pid), ids);
    return std::vector<int>(ids.begin(), ids.end());
}

int StartProgram(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0 ? int(pid) : -1;
}

void KillAndReap(int pid)
{
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

bool AwaitProcessEnd(int pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    for (;;) {
        // The state follows the name in parentheses; Z: ended, not yet
        // reaped by whichever process it was handed to.
        std::ifstream in(stat);
        std::string text;
        std::getline(in, text);
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos || text.compare(close, 3, ") Z") == 0 || text.compare(close, 3, ") X") == 0)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        usleep(1000);
    }
}

int OpenInheritable(const std::string& path)
{
    return open(path.c_str(), O_RDONLY);
}

void CloseDescriptor(int fd)
{
    close(fd);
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
