// A program whose shared worker team was started by a Win32 thread other
// than the main one ends normally: the team's threads must not keep the
// process from leaving once main returns. The whole program is the test;
// ctest sees a killed or hung exit as a failure.
#include <windows.h>

#include <atomic>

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

DWORD WINAPI RunSharedTeam(void* parameter)
{
    auto* runs = static_cast<std::atomic<int>*>(parameter);
    CWorkerTeam::Shared(4).Run(64, [runs](int, int) { runs->fetch_add(1); });
    const tone_test::Picture picture = tone_test::Synthetic(300, 200, 7);
    CToneProcessor processor;
    processor.SetSourceRGB(picture.rgb.data(), picture.width, picture.height);
    tone_test::Apply(processor, tone_test::SettingsTable()[0], 1.0);
    processor.Run();
    return 0;
}

TEST(WorkerTeamExit, TeamStartedOnAWin32ThreadLetsTheProcessEnd)
{
    std::atomic<int> runs{0};
    HANDLE thread = CreateThread(nullptr, 0, RunSharedTeam, &runs, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(runs.load(), 64);
}

}  // namespace
