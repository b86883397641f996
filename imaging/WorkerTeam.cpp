#include "WorkerTeam.h"

#include <immintrin.h>
#include <link.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <system_error>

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

CWorkerTeam::CWorkerTeam(int size)
{
    // A thread the system refuses makes the team smaller, not the work fail.
    for (int member = 1; member < size; ++member) {
        try {
            m_threads.emplace_back([this, member] { MemberLoop(member); });
        } catch (const std::system_error&) {
            break;
        }
    }
    m_size = static_cast<int>(m_threads.size()) + 1;
    // The team is ready once every member has prepared its storage.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [&] { return m_ready == int(m_threads.size()); });
}

CWorkerTeam::~CWorkerTeam()
{
    Stop();
}

void CWorkerTeam::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop.store(true);
    }
    m_start.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
    m_size = 1;
}

namespace {

std::mutex g_sharedLock;
// Kept for the life of the process: a static object destroyed at exit may
// still run the engine, which then finds its team stopped and works alone.
std::map<int, CWorkerTeam*>* g_shared = nullptr;

// Run by exit(), before the static objects made ahead of the first team are
// destroyed. Under Wine the process has been ended on the server's side by
// then: a destructor that still calls the server (a registry or window call)
// makes Wine end just that thread, and once the main thread is gone the
// process lives on as long as any thread Wine does not know of does; the
// wineserver then kills it with SIGKILL a second later. The members are
// such threads, so they leave here, before any of that can happen.
void StopSharedTeams()
{
    std::lock_guard<std::mutex> guard(g_sharedLock);
    for (auto& entry : *g_shared)
        entry.second->Stop();
}

}  // namespace

CWorkerTeam& CWorkerTeam::Shared(int size)
{
    std::lock_guard<std::mutex> guard(g_sharedLock);
    if (!g_shared) {
        g_shared = new std::map<int, CWorkerTeam*>;
        std::atexit(StopSharedTeams);
    }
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
    SpinUntil([&] { return m_published.load() != seen || m_stop.load(); });
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_stop && m_round.number == seen) {
        ++m_sleepers;
        m_start.wait(lock, [&] { return m_stop || m_round.number != seen; });
        --m_sleepers;
    }
    if (m_stop)
        return false;
    round = m_round;
    return true;
}

void CWorkerTeam::MemberLoop(int member)
{
    PrepareThreadStorage();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_ready;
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
    bool wake = false;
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
        wake = m_sleepers > 0;
    }
    if (wake)
        m_start.notify_all();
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
