// A program whose tone engine ran on a Win32 thread other than the main one,
// and so started the shared worker team there, ends normally: the team's
// threads must not keep the process from leaving once main returns, nor
// hold up its exit while they are still at work. Wine gives the exit a
// second from ExitProcess before it kills the process. The whole program is
// the test: ctest sees a killed or hung exit as a failure.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ToneProcessor.h"
#include "WorkerTeam.h"
#include "gtest_wine.h"
#include "tone_fixtures.h"

namespace {

// Made before the team, so destroyed after exit() has begun: like an
// application object that clears its settings, it still calls the Wine
// server then.
struct ClearsItsKeyAtExit {
    ~ClearsItsKeyAtExit() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VeltraneTeamExitTest"); }
} g_clearsItsKeyAtExit;

DWORD WINAPI RunEngine(void* parameter)
{
    const tone_test::Picture picture = tone_test::Synthetic(300, 200, 7);
    CToneProcessor processor;
    processor.SetSourceRGB(picture.rgb.data(), picture.width, picture.height);
    tone_test::Apply(processor, tone_test::SettingsTable()[0], 1.0);
    processor.Run();
    static_cast<std::atomic<bool>*>(parameter)->store(true);
    return 0;
}

TEST(WorkerTeamExit, EngineRunOnAWin32ThreadLetsTheProcessEnd)
{
    std::atomic<bool> ran{false};
    HANDLE thread = CreateThread(nullptr, 0, RunEngine, &ran, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_TRUE(ran.load());
}

// A round whose items never end, on a shared team of its own size.
const int kBusySize = 3;
std::atomic<int> g_busyItems{0};

DWORD WINAPI RunEndlessRound(void*)
{
    CWorkerTeam::Shared(kBusySize).Run(kBusySize, [](int, int) {
        g_busyItems.fetch_add(1);
        for (;;)
            std::this_thread::yield();
    });
    return 0;
}

// The program ends while every member of a shared team is inside an item:
// its exit must not wait for them, any more than for members that a loaded
// machine has not yet given a processor.
TEST(WorkerTeamExit, MembersStillAtWorkDoNotHoldUpTheEnd)
{
    HANDLE thread = CreateThread(nullptr, 0, RunEndlessRound, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    CloseHandle(thread);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (g_busyItems.load() < kBusySize && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    EXPECT_EQ(g_busyItems.load(), kBusySize);
}

}  // namespace
