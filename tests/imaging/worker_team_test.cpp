// The worker team: every item of a round runs exactly once, also when two
// threads use one shared team at the same time, members stay within the
// team's size, and what an item throws on any member reaches the caller.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <new>
#include <thread>
#include <vector>

#include "WorkerTeam.h"
#include "gtest_wine.h"
#include "memory_limit.h"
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

// A new team's members meet their first item with no memory left at all:
// what they throw still reaches the caller, and the process goes on.
TEST(WorkerTeam, MembersFirstItemsWithNoMemoryLeftThrowToTheCaller)
{
    CWorkerTeam team(4);
    ASSERT_GT(team.GetSize(), 1);
    std::vector<void*> held;
    held.reserve(std::size_t(1) << 22);
    std::atomic<bool> memberBegan{false};
    bool caught = false;
    {
        vt_test::MemoryLimit limit(0);
        ASSERT_TRUE(limit.Active());
        // What the heap still has free is taken too.
        while (held.size() < held.capacity()) {
            void* block = std::malloc(32);
            if (!block)
                break;
            held.push_back(block);
        }
        try {
            team.Run(64, [&](int, int member) {
                if (member != 0) {
                    memberBegan.store(true);
                    throw std::bad_alloc();
                }
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (!memberBegan.load() && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
            });
        } catch (const std::bad_alloc&) {
            caught = true;
        }
        for (void* block : held)
            std::free(block);
    }
    EXPECT_TRUE(memberBegan.load());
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
