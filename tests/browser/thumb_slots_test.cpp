// The thumbnail cache shared by painting and the loader thread. Portable:
// this program also builds natively with ThreadSanitizer
// (scripts/tsan-browser), where the loader tests run with real data races
// detected.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "browser/ThumbSlots.h"
#include "gtest_wine.h"

namespace {

// A thumbnail that knows which file it was made from.
struct FakeImage {
    std::string file;
    std::vector<int> pixels;
};

using Slots = ThumbSlots<FakeImage>;

std::unique_ptr<FakeImage> Make(const ThumbJob& job)
{
    auto image = std::make_unique<FakeImage>();
    image->file = job.path;
    image->pixels.assign(size_t(job.width) * size_t(job.height), int(job.path.size()));
    return image;
}

std::string Name(int i)
{
    return "C:\\photos\\" + std::to_string(i) + ".jpg";
}

// Takes the next job as a loader does, but gives up after a generous while
// instead of waiting for ever when no slot ever becomes free for a loader.
bool TakeJob(Slots& slots, ThumbJob& job)
{
    std::atomic<bool> giveUp{false};
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!answered.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
            giveUp = true;
            slots.Wake();
        }
    });
    const bool taken = slots.WaitForJob(job, giveUp);
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    answered.notify_one();
    watchdog.join();
    return taken;
}

TEST(ThumbSlots, RingReuseAndRequests)
{
    Slots slots;
    for (int i = 0; i < Slots::kCount; ++i)
        slots.Request(Name(i));
    EXPECT_EQ(slots.PathOf(0), Name(0));
    EXPECT_EQ(slots.PathOf(199), Name(199));
    // A cached file keeps its slot; a new one takes the oldest slot.
    slots.Request(Name(5));
    slots.Request(Name(200));
    EXPECT_EQ(slots.PathOf(0), Name(200));
    EXPECT_EQ(slots.PathOf(5), Name(5));
    EXPECT_EQ(slots.Use(Name(0), [](const FakeImage*) {}), ThumbState::Missing);
    EXPECT_EQ(slots.Use(Name(200), [](const FakeImage*) {}), ThumbState::Loading);
    slots.Clear();
    EXPECT_EQ(slots.PathOf(5), "");
    EXPECT_EQ(slots.Use(Name(5), [](const FakeImage*) {}), ThumbState::Missing);
}

TEST(ThumbSlots, JobsFollowRequestsAndTheLastSlotComesFirst)
{
    Slots slots;
    std::atomic<bool> stop{false};
    slots.SetThumbSize(0, -5);
    slots.Request(Name(1));
    slots.Request(Name(2));
    ThumbJob job;
    ASSERT_TRUE(TakeJob(slots, job));
    EXPECT_EQ(job.slot, 1);
    EXPECT_EQ(job.path, Name(2));
    // A narrow window never asks for a box below one pixel.
    EXPECT_EQ(job.width, 1);
    EXPECT_EQ(job.height, 1);
    // A paint that no longer draws the file withdraws the request.
    slots.BeginPaint();
    slots.Request(Name(1));
    ASSERT_TRUE(TakeJob(slots, job));
    EXPECT_EQ(job.path, Name(1));
    stop = true;
    EXPECT_FALSE(slots.WaitForJob(job, stop));
}

// A thumbnail decoded for a file whose slot was meanwhile given another file,
// or emptied, is dropped instead of showing under the new name.
TEST(ThumbSlots, StoreKeepsOnlyWhatTheSlotStillWants)
{
    Slots slots;
    slots.Request(Name(1));
    ThumbJob job;
    ASSERT_TRUE(TakeJob(slots, job));
    for (int i = 2; i <= Slots::kCount + 1; ++i)
        slots.Request(Name(i));  // the ring comes round to slot 0 again
    ASSERT_EQ(slots.PathOf(0), Name(Slots::kCount + 1));
    EXPECT_FALSE(slots.Store(job, Make(job)));
    EXPECT_EQ(slots.Use(Name(Slots::kCount + 1), [](const FakeImage*) {}), ThumbState::Loading);

    ASSERT_TRUE(TakeJob(slots, job));
    slots.Clear();
    slots.Request(job.path);
    EXPECT_FALSE(slots.Store(job, Make(job)));

    ASSERT_TRUE(TakeJob(slots, job));
    EXPECT_TRUE(slots.Store(job, Make(job)));
    std::string drawn;
    EXPECT_EQ(slots.Use(job.path, [&](const FakeImage* image) { drawn = image->file; }), ThumbState::Loaded);
    EXPECT_EQ(drawn, job.path);
}

// Loaders side by side never take the same job; a slot retargeted under a
// loader is free for the next one, and the first one's late store neither
// lands nor frees the slot for a third.
TEST(ThumbSlots, EachJobGoesToOneLoader)
{
    Slots slots;
    slots.Request(Name(1));
    slots.Request(Name(2));
    ThumbJob a, b, c;
    ASSERT_TRUE(TakeJob(slots, a));
    ASSERT_TRUE(TakeJob(slots, b));
    EXPECT_EQ(a.slot, 1);
    EXPECT_EQ(b.slot, 0);
    EXPECT_TRUE(slots.Store(b, Make(b)));

    for (int i = 3; i <= Slots::kCount + 2; ++i)
        slots.Request(Name(i));  // slot 1 is retargeted while a is loading it
    ASSERT_EQ(slots.PathOf(1), Name(Slots::kCount + 2));
    slots.BeginPaint();
    slots.Request(Name(Slots::kCount + 2));
    slots.Request(Name(Slots::kCount));
    ASSERT_TRUE(TakeJob(slots, b));
    EXPECT_EQ(b.slot, Slots::kCount - 1);
    ASSERT_TRUE(TakeJob(slots, b));
    EXPECT_EQ(b.slot, 1);
    EXPECT_EQ(b.path, Name(Slots::kCount + 2));
    EXPECT_FALSE(slots.Store(a, Make(a)));
    slots.Request(Name(Slots::kCount + 1));  // slot 0, after slot 1 in the loaders' order
    ASSERT_TRUE(TakeJob(slots, c));
    EXPECT_EQ(c.path, Name(Slots::kCount + 1));
    EXPECT_TRUE(slots.Store(b, Make(b)));
}

// The thumbnail that stands for a failure, for Abandon.
std::unique_ptr<FakeImage> Failure()
{
    auto image = std::make_unique<FakeImage>();
    image->file = "failure";
    return image;
}

// A loader dies holding a job for slot 0; before its owner sees to it, the
// slot may have moved on. Only a slot still waiting for that very job takes
// the failure image: not one given to another file, nor one emptied and
// given the same file again, above all not while a live loader is making
// the newer file's thumbnail, which then lands as usual.
TEST(ThumbSlots, AbandonedJobFailsOnlyTheSlotStillWaitingForIt)
{
    const std::string newer = Name(500);
    // Gives slot 0 (the ring's next slot after the first request) to path:
    // the other 199 slots take other files first, and only path is wanted.
    const auto giveSlotZero = [](Slots& slots, const std::string& path) {
        for (int i = 1; i < Slots::kCount; ++i)
            slots.Request(Name(1000 + i));
        slots.BeginPaint();
        slots.Request(path);
        ASSERT_EQ(slots.PathOf(0), path);
    };
    const struct {
        const char* what;
        std::function<void(Slots&, ThumbJob& live)> meanwhile;
        bool abandoned;
        std::string shown;       // the file whose state is checked afterwards
        ThumbState state;        // its state after Abandon
        bool liveLoaderStores;  // a live loader took shown and stores it
    } cases[] = {
        {"nothing changed", [](Slots&, ThumbJob&) {}, true, Name(1), ThumbState::Loaded, false},
        {"given to another file", [&](Slots& s, ThumbJob&) { giveSlotZero(s, newer); }, false, newer,
         ThumbState::Loading, false},
        {"given to another file that a live loader took",
         [&](Slots& s, ThumbJob& live) {
             giveSlotZero(s, newer);
             ASSERT_TRUE(TakeJob(s, live));
         },
         false, newer, ThumbState::Loading, true},
        {"emptied and given the same file, which a live loader took",
         [&](Slots& s, ThumbJob& live) {
             s.Clear();
             giveSlotZero(s, Name(1));
             ASSERT_TRUE(TakeJob(s, live));
         },
         false, Name(1), ThumbState::Loading, true},
        {"emptied", [](Slots& s, ThumbJob&) { s.Clear(); }, false, Name(1), ThumbState::Missing, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Slots slots;
        slots.Request(Name(1));
        ThumbJob dead, live;
        ASSERT_TRUE(TakeJob(slots, dead));
        ASSERT_EQ(dead.slot, 0);
        c.meanwhile(slots, live);
        if (c.liveLoaderStores)
            ASSERT_EQ(live.slot, 0);
        EXPECT_EQ(slots.Abandon(dead, Failure()), c.abandoned);
        std::string drawn;
        const auto draw = [&](const FakeImage* image) { drawn = image ? image->file : "no pixels"; };
        EXPECT_EQ(slots.Use(c.shown, draw), c.state);
        EXPECT_EQ(drawn, c.abandoned ? "failure" : "");
        if (c.liveLoaderStores) {
            EXPECT_TRUE(slots.Store(live, Make(live)));
            EXPECT_EQ(slots.Use(c.shown, draw), ThumbState::Loaded);
            EXPECT_EQ(drawn, c.shown);
        }
    }

    // A loader that died before it took any job holds none to abandon.
    Slots slots;
    slots.Request(Name(1));
    EXPECT_FALSE(slots.Abandon(ThumbJob(), Failure()));
    EXPECT_EQ(slots.Use(Name(1), [](const FakeImage*) {}), ThumbState::Loading);
}

// A loader with nothing to do sleeps; the end of a paint wakes it, also when
// the paint started (and withdrew every request) while it was awake.
TEST(ThumbSlots, LoaderSleepsUntilAPaintEnds)
{
    Slots slots;
    std::atomic<bool> stop{false};
    std::atomic<int> loaded{0};
    std::thread loader([&] {
        ThumbJob job;
        RunThumbLoader(slots, stop, job, Make, [&] { ++loaded; });
    });

    for (int round = 1; round <= 3; ++round) {
        slots.BeginPaint();
        slots.Request(Name(round));
        slots.EndPaint();
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (loaded < round && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(loaded, round);
    }
    stop = true;
    slots.Wake();
    loader.join();
}

// Paintings that retarget slots all the time (more files than slots, and
// clearing now and then) while two loaders fill them: every thumbnail drawn
// belongs to the file its cell asked for.
TEST(ThumbSlots, RetargetedSlotsNeverShowAnotherFile)
{
    Slots slots;
    std::atomic<bool> stop{false};
    std::atomic<int> kept{0};
    auto decode = [](const ThumbJob& job) {
        std::this_thread::sleep_for(std::chrono::microseconds(50 + job.path.size()));
        return Make(job);
    };
    std::vector<std::thread> loaders;
    for (int i = 0; i < 2; ++i)
        loaders.emplace_back([&] {
            ThumbJob job;
            RunThumbLoader(slots, stop, job, decode, [&] { ++kept; });
        });

    std::mt19937 random(7);
    int drawn = 0, wrong = 0;
    for (int paint = 0; paint < 3000; ++paint) {
        slots.BeginPaint();
        slots.SetThumbSize(int(random() % 120), 80);
        int first = int(random() % 400);
        for (int cell = 0; cell < 24; ++cell) {
            const std::string path = Name(first + cell);
            ThumbState state = slots.Use(path, [&](const FakeImage* image) {
                ++drawn;
                wrong += !image || image->file != path;
            });
            if (state == ThumbState::Missing)
                slots.Request(path);
        }
        slots.EndPaint();
        if (paint % 500 == 499)
            slots.Clear();
    }
    stop = true;
    slots.Wake();
    for (std::thread& t : loaders)
        t.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(drawn, 0);
    EXPECT_GT(kept.load(), 0);
}

}  // namespace
