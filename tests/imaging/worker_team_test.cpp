// The worker team: every item of a round runs exactly once, also when two
// threads use one shared team at the same time, members stay within the
// team's size, what an item throws on any member reaches the caller, and
// members hold their thread-local blocks before their team's constructor
// returns, so that an item that throws with no memory left cannot end the
// process.
#include <link.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "WorkerTeam.h"
#include "gtest_wine.h"
#include "memory_limit.h"
#include "own_thread.h"
#include "platform/framework/exceptions.h"

namespace {

// Rounds of count items on team; each item counts its runs. True when every
// item ran exactly once per round and no member index left the team.
bool RunRounds(CWorkerTeam& team, int rounds, int count)
{
    std::vector<std::atomic<int>> runs(count);
    std::atomic<bool> memberOutside{false};
    for (int round = 0; round < rounds; ++round) {
        team.Run(count, [&](int item, int member) {
            if (member < 0 || member >= team.GetSize())
                memberOutside.store(true);
            runs[item].fetch_add(1);
        });
    }
    for (const std::atomic<int>& r : runs) {
        if (r.load() != rounds)
            return false;
    }
    return !memberOutside.load();
}

// Holds every participant of a round until all of them have come: a round
// of as many items as the team has members then gives each member exactly
// one item.
class Meeting {
public:
    explicit Meeting(int size) : m_size(size) {}

    // Comes and waits for the others; false when they have not all come
    // within 20 s.
    bool Attend()
    {
        m_come.fetch_add(1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_come.load() < m_size) {
            if (std::chrono::steady_clock::now() >= until)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

private:
    const int m_size;
    std::atomic<int> m_come{0};
};

// How many loaded modules have a thread-local block that the calling thread
// has not been given yet.
int MissingThreadBlocks()
{
    int missing = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* count) {
            if (info->dlpi_tls_modid != 0 && !info->dlpi_tls_data)
                ++*static_cast<int*>(count);
            return 0;
        },
        &missing);
    return missing;
}

// The C library's lock of the module list, which dl_iterate_phdr takes (a
// member takes it to find the thread-local blocks it lacks), held by a
// thread of its own from its construction until Release.
class ModuleListHold {
public:
    ModuleListHold() : m_thread([this] { dl_iterate_phdr(Hold, this); }) {}
    ~ModuleListHold()
    {
        Release();
        m_thread.join();
    }
    ModuleListHold(const ModuleListHold&) = delete;
    ModuleListHold& operator=(const ModuleListHold&) = delete;

    bool Held() const { return m_held.load(); }
    void Release() { m_release.store(true); }

private:
    static int Hold(dl_phdr_info*, std::size_t, void* self)
    {
        auto* hold = static_cast<ModuleListHold*>(self);
        hold->m_held.store(true);
        while (!hold->m_release.load())
            std::this_thread::yield();
        return 1;
    }

    std::atomic<bool> m_held{false};
    std::atomic<bool> m_release{false};
    std::thread m_thread;
};

// Whether done() comes to hold within 20 s, asked again and again.
bool Eventually(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// The system call a thread of this process is asleep in (SYS_futex on a
// lock or a condition, SYS_read while Wine waits for its server's answer),
// or -1 while it runs, sleeps outside a call or cannot be read.
long SystemCallOf(long thread)
{
    std::ifstream calls("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    return calls >> number ? number : -1;
}

// Small blocks taken from the heap until it gives no more, linked through
// their first bytes (so that keeping them needs no memory of its own), and
// given back when the object goes.
class HeapTaken {
public:
    HeapTaken() = default;
    HeapTaken(const HeapTaken&) = delete;
    HeapTaken& operator=(const HeapTaken&) = delete;
    ~HeapTaken()
    {
        while (m_head) {
            void* next = *m_head;
            std::free(m_head);
            m_head = static_cast<void**>(next);
        }
    }

    // Takes large blocks first, then ever smaller ones down to the smallest
    // the heap hands out, so that no free piece of any size is left behind.
    void TakeEverything()
    {
        for (std::size_t size : {std::size_t(1) << 16, std::size_t(1) << 12, std::size_t(1) << 8, sizeof(void*)}) {
            while (void** block = static_cast<void**>(std::malloc(size))) {
                *block = m_head;
                m_head = block;
            }
        }
    }

private:
    void** m_head = nullptr;
};

TEST(WorkerTeam, EveryItemRunsOncePerRound)
{
    for (int size : {1, 2, 5}) {
        CWorkerTeam team(size);
        for (int count : {1, 2, 7, 300})
            EXPECT_TRUE(RunRounds(team, 50, count)) << size << " members, " << count << " items";
    }
}

TEST(WorkerTeam, TwoCallersTakeTurnsOnTheSharedTeam)
{
    // The batch worker and the UI thread both run the engine: their rounds
    // on the one shared team must not mix.
    CWorkerTeam& team = CWorkerTeam::Shared(4);
    EXPECT_EQ(&team, &CWorkerTeam::Shared(4));
    bool results[2] = {};
    std::thread other([&] { results[1] = RunRounds(team, 400, 97); });
    results[0] = RunRounds(team, 400, 61);
    other.join();
    EXPECT_TRUE(results[0]);
    EXPECT_TRUE(results[1]);
}

// A failed allocation in an item run by a member thread (a resampler pass's
// sums, a tile's histogram) is thrown on the caller of the round, where the
// program turns it into its out-of-memory result; the team serves the next
// round as before.
TEST(WorkerTeam, AnItemsExceptionOnAMemberReachesTheCaller)
{
    CWorkerTeam team(4);
    ASSERT_GT(team.GetSize(), 1);
    const std::function<void()> throws[] = {
        [] { throw std::bad_alloc(); },
        [] { AfxThrowMemoryException(); },
    };
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "std::bad_alloc" : "CMemoryException");
        std::atomic<bool> memberBegan{false};
        bool caught = false;
        try {
            team.Run(64, [&](int, int member) {
                if (member != 0) {
                    memberBegan.store(true);
                    throws[kind]();
                }
                // The caller leaves the items to the members until one has begun.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (!memberBegan.load() && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
            });
        } catch (const std::bad_alloc&) {
            caught = kind == 0;
        } catch (CException* e) {
            caught = kind == 1 && dynamic_cast<CMemoryException*>(e) != nullptr;
            e->Delete();
        }
        EXPECT_TRUE(memberBegan.load());
        EXPECT_TRUE(caught);
        EXPECT_TRUE(RunRounds(team, 20, 97));
    }
}

// The C library gives a thread the thread-local block of a module loaded
// after the process started (as Wine loads the test's and the program's
// module, and the C++ runtime with it) on the thread's first use of it, and
// ends the process when it cannot allocate it then. Every member's first
// item, the caller's included, finds every block already given; the caller
// is a new thread, as a batch run's is.
TEST(WorkerTeam, EveryMemberHoldsEveryThreadLocalBlockBeforeItsFirstItem)
{
    CWorkerTeam team(4);
    ASSERT_GT(team.GetSize(), 1);
    Meeting all(team.GetSize());
    std::vector<int> missing(team.GetSize(), -1);
    std::atomic<bool> allCame{true};
    std::thread caller([&] {
        team.Run(team.GetSize(), [&](int, int member) {
            missing[member] = MissingThreadBlocks();
            if (!all.Attend())
                allCame.store(false);
        });
    });
    caller.join();
    EXPECT_TRUE(allCame.load());
    for (int member = 0; member < team.GetSize(); ++member)
        EXPECT_EQ(missing[member], 0) << "member " << member;
}

// The constructor returns only once every member holds its blocks. While
// the module list is held, no member can take them: a team made then is
// seen waiting in its constructor, asleep on a futex (a sleep in another
// call is Wine's start of a member), and returns once the list is let go;
// one that did not wait would return while its members are held.
TEST(WorkerTeam, TheConstructorWaitsUntilEveryMemberHoldsItsBlocks)
{
    ModuleListHold hold;
    ASSERT_TRUE(Eventually([&] { return hold.Held(); }));
    std::atomic<long> builder{0};
    std::atomic<bool> built{false};
    std::unique_ptr<CWorkerTeam> team;
    bool seen = false, builtWhileHeld = false;
    {
        vt_test::OwnThread build([&] {
            builder.store(long(syscall(SYS_gettid)));
            team.reset(new CWorkerTeam(4));
            built.store(true);
        });
        ASSERT_TRUE(build.Started());
        seen = Eventually(
            [&] { return built.load() || (builder.load() != 0 && SystemCallOf(builder.load()) == SYS_futex); });
        builtWhileHeld = built.load();
        hold.Release();
    }
    EXPECT_TRUE(seen);
    EXPECT_FALSE(builtWhileHeld);
    ASSERT_GT(team->GetSize(), 1);
    EXPECT_TRUE(RunRounds(*team, 20, 97));
}

// A new team's members meet their first item with no memory left at all:
// each first takes whatever the heap still gives it (its own arena and the
// one the heap falls back on), then throws. What they throw reaches the
// caller, and the process goes on; had a member still to be given a
// thread-local block, the C library would end the process at its throw.
TEST(WorkerTeam, MembersFirstItemsWithNoMemoryLeftThrowToTheCaller)
{
    CWorkerTeam team(4);
    ASSERT_GT(team.GetSize(), 1);
    std::vector<HeapTaken> taken(team.GetSize());
    Meeting all(team.GetSize());
    std::atomic<bool> allCame{true};
    bool caught = false;
    {
        vt_test::MemoryLimit limit(0);
        ASSERT_TRUE(limit.Active());
        try {
            team.Run(team.GetSize(), [&](int, int member) {
                // Every member begins before any throws: a throw ends the
                // round for the items not yet begun.
                if (!all.Attend())
                    allCame.store(false);
                taken[member].TakeEverything();
                if (member != 0)
                    throw std::bad_alloc();
            });
        } catch (const std::bad_alloc&) {
            caught = true;
        }
        // Given back only once the round is over: no member's throw finds
        // memory that another has let go.
        taken.clear();
    }
    EXPECT_TRUE(allCame.load());
    EXPECT_TRUE(caught);
}

// After an item throws, the items of the round not yet begun are skipped:
// a member that threw begins no further item, so when every item throws,
// each member begins one item at most, however many the round holds.
TEST(WorkerTeam, AFailedItemEndsTheRoundForTheItemsNotYetBegun)
{
    for (int size : {1, 2, 5}) {
        CWorkerTeam team(size);
        SCOPED_TRACE(testing::Message() << team.GetSize() << " members");
        std::vector<std::atomic<int>> begun(team.GetSize());
        std::atomic<int> items{0};
        bool caught = false;
        try {
            team.Run(200, [&](int, int member) {
                begun[member].fetch_add(1);
                items.fetch_add(1);
                throw std::bad_alloc();
            });
        } catch (const std::bad_alloc&) {
            caught = true;
        }
        EXPECT_TRUE(caught);
        EXPECT_GE(items.load(), 1);
        EXPECT_LE(items.load(), team.GetSize());
        for (int member = 0; member < team.GetSize(); ++member)
            EXPECT_LE(begun[member].load(), 1) << "member " << member;
        EXPECT_TRUE(RunRounds(team, 20, 97));
    }
}

}  // namespace
