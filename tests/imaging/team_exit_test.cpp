// A program whose tone engine ran on a Win32 thread other than the main one,
// and so started the shared worker team there, ends normally: the team's
// threads must not keep the process from leaving once main returns. The
// whole program is the test: ctest sees a killed or hung exit as a failure.
#include <windows.h>

#include <atomic>

#include "ToneProcessor.h"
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

}  // namespace
