#include "RawWorkerFilter.h"

#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#if !defined(__x86_64__)
#error "the worker's filter names the system calls of x86-64"
#endif

namespace rawworker {

namespace {

// What the filter does with a call of the allow-list.
enum class Rule {
    Allow,
    NotExecutable,  // only when argument 2, the protection, lacks PROT_EXEC
    OnItself,       // only when argument 0, the process, is 0: the caller
    Thread,         // only when argument 0, the flags, makes a thread:
                    // CLONE_THREAD and CLONE_VM, never a process
    Absent,         // fails with ENOSYS (clone3, whose flags sit in memory
                    // the filter cannot read: the C library then uses clone)
};

struct Allowed {
    long call;
    Rule rule;
};

// Every system call a worker may make once it holds its descriptors; any
// other ends it. What LibRaw does on a file: read it through its descriptor
// or a mapping of it, work in memory, run its OpenMP team, write the answer.
// Paths are read before the filter is installed (the processor count, the
// time zone, the memory mapped), never after.
const Allowed kAllowList[] = {
    // The file, the request and the answer.
    {SYS_read, Rule::Allow},
    {SYS_write, Rule::Allow},
    {SYS_close, Rule::Allow},
    {SYS_lseek, Rule::Allow},
    // The C library's fstat. The call can also name a path, of which it
    // tells the size and dates, never the contents.
    {SYS_newfstatat, Rule::Allow},
    {SYS_recvmsg, Rule::Allow},  // the request and its descriptors
    // Memory.
    {SYS_brk, Rule::Allow},
    {SYS_mmap, Rule::NotExecutable},
    {SYS_mprotect, Rule::NotExecutable},
    {SYS_munmap, Rule::Allow},
    {SYS_mremap, Rule::Allow},
    {SYS_madvise, Rule::Allow},
    // Its own limits and the processor time it took.
    {SYS_prlimit64, Rule::OnItself},
    {SYS_getrusage, Rule::Allow},
    // LibRaw's OpenMP threads.
    {SYS_clone, Rule::Thread},
    {SYS_clone3, Rule::Absent},
    {SYS_set_robust_list, Rule::Allow},
    {SYS_rseq, Rule::Allow},
    {SYS_futex, Rule::Allow},
    {SYS_sched_yield, Rule::Allow},
    {SYS_sched_getaffinity, Rule::Allow},
    {SYS_gettid, Rule::Allow},
    {SYS_getpid, Rule::Allow},
    // Signals, and the end of a thread or of the worker.
    {SYS_rt_sigaction, Rule::Allow},
    {SYS_rt_sigprocmask, Rule::Allow},
    {SYS_rt_sigreturn, Rule::Allow},
    {SYS_exit, Rule::Allow},
    {SYS_exit_group, Rule::Allow},
};

constexpr std::uint32_t kAllow = SECCOMP_RET_ALLOW;
constexpr std::uint32_t kKill = SECCOMP_RET_KILL_PROCESS;

// The low 32 bits of argument n: every argument the rules look at is an
// int or a set of flags in those bits (the kernel takes a process id as
// an int, whatever the high bits hold).
constexpr std::uint32_t Argument(int n)
{
    return std::uint32_t(offsetof(seccomp_data, args) + n * sizeof(std::uint64_t));
}

sock_filter Load(std::uint32_t offset)
{
    return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset);
}

sock_filter Return(std::uint32_t action)
{
    return BPF_STMT(BPF_RET | BPF_K, action);
}

// A conditional jump: test BPF_JEQ (the accumulator equals value) or
// BPF_JSET (it has any bit of value); it goes on whenTrue or whenFalse
// instructions further.
sock_filter JumpIf(std::uint16_t test, std::uint32_t value, std::uint8_t whenTrue, std::uint8_t whenFalse)
{
    return BPF_JUMP(BPF_JMP | test | BPF_K, value, whenTrue, whenFalse);
}

// The instructions that decide a call of the list once its number matched;
// each ends in a return.
std::vector<sock_filter> Decide(Rule rule)
{
    switch (rule) {
    case Rule::Allow:
        return {Return(kAllow)};
    case Rule::NotExecutable:
        return {Load(Argument(2)), JumpIf(BPF_JSET, PROT_EXEC, 0, 1), Return(kKill), Return(kAllow)};
    case Rule::OnItself:
        return {Load(Argument(0)), JumpIf(BPF_JEQ, 0, 1, 0), Return(kKill), Return(kAllow)};
    case Rule::Thread:
        return {Load(Argument(0)), BPF_STMT(BPF_ALU | BPF_AND | BPF_K, CLONE_THREAD | CLONE_VM),
                JumpIf(BPF_JEQ, CLONE_THREAD | CLONE_VM, 1, 0), Return(kKill), Return(kAllow)};
    case Rule::Absent:
        return {Return(SECCOMP_RET_ERRNO | ENOSYS)};
    }
    return {Return(kKill)};
}

// Drops every capability the process holds: the bounding set first, which
// takes CAP_SETPCAP (a process without it has none to use: its permitted set
// is emptied below, and no-new-privileges keeps it so), then the ambient,
// effective, permitted and inheritable sets.
bool DropCapabilities()
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, sets) != 0)
        return false;
    const bool boundable = sets[CAP_TO_INDEX(CAP_SETPCAP)].effective & CAP_TO_MASK(CAP_SETPCAP);
    // Read past the kernel's last capability fails.
    for (int capability = 0;; ++capability) {
        const int held = prctl(PR_CAPBSET_READ, capability, 0, 0, 0);
        if (held < 0)
            break;
        if (held && boundable && prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
            return false;
    }
    const __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    return prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) == 0 &&
           syscall(SYS_capset, &header, none) == 0;
}

}  // namespace

Filter::Filter()
{
    // Calls of another architecture's numbering (32-bit calls through int
    // 0x80) are killed whatever they are; x32 numbers (__X32_SYSCALL_BIT
    // set) equal no number of the list.
    program_ = {Load(offsetof(seccomp_data, arch)), JumpIf(BPF_JEQ, AUDIT_ARCH_X86_64, 1, 0), Return(kKill),
                Load(offsetof(seccomp_data, nr))};
    for (const Allowed& allowed : kAllowList) {
        const std::vector<sock_filter> decision = Decide(allowed.rule);
        program_.push_back(JumpIf(BPF_JEQ, std::uint32_t(allowed.call), 0, std::uint8_t(decision.size())));
        program_.insert(program_.end(), decision.begin(), decision.end());
    }
    program_.push_back(Return(kKill));
}

bool Filter::Install() const
{
    if (!DropCapabilities() || prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    sock_fprog program = {static_cast<unsigned short>(program_.size()), const_cast<sock_filter*>(program_.data())};
    // Every thread of the process at once, or none (and the call fails).
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program) == 0;
}

}  // namespace rawworker
