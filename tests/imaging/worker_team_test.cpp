// The worker team: every item of a round runs exactly once, also when two
// threads use one shared team at the same time, and members stay within the
// team's size.
#include <atomic>
#include <thread>
#include <vector>

#include "WorkerTeam.h"
#include "gtest_wine.h"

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

}  // namespace
