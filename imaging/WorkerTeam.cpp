#include "WorkerTeam.h"

#include <windows.h>

#include <immintrin.h>
#include <link.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <map>
#include <thread>

// Returns the calling thread's address in a module's thread-local block,
// allocating the block on the thread's first use (the C library's).
extern "C" void* __tls_get_addr(void* index);

namespace {

// How long a member, or a caller waiting for the last items, spins before
// it sleeps.
constexpr std::chrono::microseconds kSpin(200);

// Spins until done() holds or the spin time is over; true when it holds.
template <class Done>
bool SpinUntil(Done done)
{
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (;;) {
        for (int i = 0; i < 16; ++i) {
            if (done())
                return true;
            _mm_pause();
        }
        std::this_thread::yield();
        if (std::chrono::steady_clock::now() >= until)
            return done();
    }
}

// Members sleep on a futex of the team's rather than on a condition
// variable. Wine ends them with the process from a signal, and a thread
// ended inside a condition wait takes the wait's mutex on its way out (the
// C library's clean-up of a cancelled wait) and never lets it go: every
// other member asleep on that condition would wait for it for ever, and the
// process would live on until the wineserver killed it.
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t), "a futex is 32 bits");

// Sleeps while word holds value; may return early (a wake-up, a signal).
void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t value)
{
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

// Wakes every thread asleep on word.
void FutexWakeAll(std::atomic<std::uint32_t>& word)
{
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

// The argument of the C library's __tls_get_addr (the x86-64 ELF ABI's):
// a module's number and an offset in that module's thread-local block.
struct TlsIndex {
    unsigned long module;
    unsigned long offset;
};

// The number of a loaded module whose thread-local block the calling thread
// has not been given yet, or 0 when there is none (the C library counts
// modules from 1).
int FirstMissingBlock(dl_phdr_info* info, std::size_t, void*)
{
    return info->dlpi_tls_modid != 0 && !info->dlpi_tls_data ? int(info->dlpi_tls_modid) : 0;
}

// Wine loads the program's module, and with it the libraries it needs (the
// C++ runtime among them), after the process started. The C library gives
// a thread the thread-local block of such a module only on the thread's
// first use of it, allocating it then, and ends the whole process
// ("cannot allocate memory for thread-local data") when that allocation
// fails. An item that throws because memory ran out uses the C++ runtime's
// block (its exception state) at just such a time. So a member is given
// the block of every module loaded so far before it takes any item. (A
// call of the runtime's own accessor of that state would not do: it is
// declared const, and the compiler drops a call whose result goes unused.)
void PrepareThreadStorage()
{
    // One module per walk of the module list, its block taken after the
    // walk, while the C library holds no lock of its loader; nothing here
    // allocates or throws on its own.
    while (const int module = dl_iterate_phdr(FirstMissingBlock, nullptr)) {
        TlsIndex index{static_cast<unsigned long>(module), 0};
        __tls_get_addr(&index);
    }
}

}  // namespace

struct CWorkerTeam::MemberThread {
    static DWORD WINAPI Main(void* team)
    {
        static_cast<CWorkerTeam*>(team)->MemberLoop();
        return 0;
    }
};

CWorkerTeam::CWorkerTeam(int size)
{
    m_threads.reserve(size > 1 ? size - 1 : 0);
    // A thread the system refuses makes the team smaller, not the work fail.
    for (int member = 1; member < size; ++member) {
        HANDLE thread = CreateThread(nullptr, 0, MemberThread::Main, this, 0, nullptr);
        if (!thread)
            break;
        m_threads.push_back(thread);
    }
    m_size = static_cast<int>(m_threads.size()) + 1;
    // The team is ready once every member has prepared its storage.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [&] { return m_ready == int(m_threads.size()); });
}

CWorkerTeam::~CWorkerTeam()
{
    m_stop.store(true);
    // Changed as well, so that a member about to sleep on it sees the stop.
    m_published.fetch_add(1);
    FutexWakeAll(m_published);
    for (HANDLE thread : m_threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
}

namespace {

std::mutex g_sharedLock;
// The shared teams by size; neither the map nor a team is ever freed.
std::map<int, CWorkerTeam*>* g_shared = nullptr;

}  // namespace

CWorkerTeam& CWorkerTeam::Shared(int size)
{
    std::lock_guard<std::mutex> guard(g_sharedLock);
    if (!g_shared)
        g_shared = new std::map<int, CWorkerTeam*>;
    CWorkerTeam*& team = (*g_shared)[size];
    if (!team)
        team = new CWorkerTeam(size);
    return *team;
}

void CWorkerTeam::TakeItems(const Round& round, int member)
{
    std::uint64_t next = m_next.load();
    for (;;) {
        const std::uint64_t item = next & 0xffffffffu;
        if ((next >> 32) != round.number || item >= std::uint64_t(round.count))
            return;
        if (!m_next.compare_exchange_weak(next, next + 1))
            continue;
        RunItem(round, static_cast<int>(item), member);
        if (m_finished.fetch_add(1) + 1 == round.count) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done.notify_one();
        }
        next = m_next.load();
    }
}

void CWorkerTeam::RunItem(const Round& round, int item, int member)
{
    // After a failure the remaining items only count as done.
    if (m_failed.load())
        return;
    try {
        (*round.work)(item, member);
    } catch (...) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_error)
            m_error = std::current_exception();
        m_failed.store(true);
    }
}

bool CWorkerTeam::WaitForRound(std::uint32_t seen, Round& round)
{
    const auto waiting = [&] { return m_published.load() == seen && !m_stop.load(); };
    if (!SpinUntil([&] { return !waiting(); })) {
        // Counted before the last look: Run reads the count after it
        // publishes, so either it wakes this member or the look sees the
        // round.
        m_sleepers.fetch_add(1);
        while (waiting())
            FutexWait(m_published, seen);
        m_sleepers.fetch_sub(1);
    }
    if (m_stop.load())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    round = m_round;
    return true;
}

void CWorkerTeam::MemberLoop()
{
    PrepareThreadStorage();
    int member = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        member = ++m_ready;
    }
    m_done.notify_all();
    std::uint32_t seen = 0;
    Round round;
    while (WaitForRound(seen, round)) {
        seen = round.number;
        TakeItems(round, member);
    }
}

void CWorkerTeam::Run(int count, const std::function<void(int item, int member)>& work)
{
    if (count <= 0)
        return;
    // The caller is member 0: it runs items and throws what the others threw.
    PrepareThreadStorage();
    if (m_threads.empty() || count == 1) {
        for (int item = 0; item < count; ++item)
            work(item, 0);
        return;
    }
    std::lock_guard<std::mutex> turn(m_turn);
    Round round;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        round.number = m_round.number + 1;
        round.count = count;
        round.work = &work;
        m_round = round;
        m_finished.store(0);
        m_error = nullptr;
        m_failed.store(false);
        m_next.store(std::uint64_t(round.number) << 32);
        m_published.store(round.number);
    }
    if (m_sleepers.load() > 0)
        FutexWakeAll(m_published);
    TakeItems(round, 0);
    if (!SpinUntil([&] { return m_finished.load() == count; })) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [&] { return m_finished.load() == count; });
    }
    // Every member is done with work: what an item threw goes to the caller.
    if (m_failed.load()) {
        std::exception_ptr error;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            error = m_error;
            m_error = nullptr;
        }
        std::rethrow_exception(error);
    }
}
