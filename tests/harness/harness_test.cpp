// The test harness itself: Win32 windows, the registry, resources in UTF-8,
// Cyrillic file names and Linux libraries, all inside one Winelib test program.
#include <windows.h>

#include <string>

#include "gtest_wine.h"
#include "linux_files.h"
#include "native_jpeg_probe.h"
#include "test_paths.h"

namespace {

// A private message above WM_APP, so it cannot clash with system messages.
const UINT kPing = WM_APP + 1;

// Answers kPing with wp * 2 + lp, so a handled message is told apart from the 0 of DefWindowProcA.
// On WM_SETTEXT it sets a property as a marker.
LRESULT CALLBACK ProbeWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case kPing:
        return LRESULT(wp * 2 + lp);
    case WM_SETTEXT:
        SetPropA(hwnd, "seen-settext", HANDLE(1));
        // Falls through to DefWindowProcA so that the title is still stored.
        break;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

TEST(Harness, WindowReceivesSentAndPostedMessages)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ProbeWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VtHarnessProbe";
    ASSERT_TRUE(RegisterClassA(&wc));

    HWND hwnd = CreateWindowExA(0, "VtHarnessProbe", "Проба", WS_OVERLAPPEDWINDOW, 10, 10, 200,
                                100, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hwnd, nullptr) << "no window: is DISPLAY set?";

    // A sent message returns the procedure's result directly: 20 * 2 + 2 = 42.
    EXPECT_EQ(SendMessageA(hwnd, kPing, 20, 2), 42);

    char title[64] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    // The Cyrillic title comes back unchanged through the ANSI calls.
    EXPECT_STREQ(title, "Проба");
    SetWindowTextA(hwnd, "Veltrane");
    // SetWindowTextA sends WM_SETTEXT synchronously, so the marker is already set when it returns.
    EXPECT_NE(GetPropA(hwnd, "seen-settext"), nullptr);

    ASSERT_TRUE(PostMessageA(hwnd, kPing, 7, 0));
    MSG msg;
    // Filtered to kPing on this window, so no other queued message is taken. It cannot block,
    // because the post just succeeded.
    ASSERT_TRUE(GetMessageA(&msg, hwnd, kPing, kPing));
    EXPECT_EQ(msg.wParam, 7u);
    // DispatchMessageA returns the procedure's result for the posted copy: 7 * 2 + 0 = 14.
    EXPECT_EQ(DispatchMessageA(&msg), 14);

    // The property is removed before the window is destroyed, as Win32 asks of the application.
    RemovePropA(hwnd, "seen-settext");
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsWindow(hwnd));
    UnregisterClassA("VtHarnessProbe", wc.hInstance);
}

TEST(Harness, RegistryValueUnderTheProfileKeyRoundTrips)
{
    // Deleted again at the end, so a later run creates the key anew.
    const char* key = "Software\\Orvendel\\Veltrane\\HarnessTest";
    HKEY hkey = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hkey,
                              nullptr),
              ERROR_SUCCESS);
    const char value[] = "Обычный";
    ASSERT_EQ(RegSetValueExA(hkey, "Mode", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                             sizeof value),
              ERROR_SUCCESS);
    DWORD number = 1234321;
    ASSERT_EQ(RegSetValueExA(hkey, "Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number),
                             sizeof number),
              ERROR_SUCCESS);
    RegCloseKey(hkey);

    char text[64] = {};
    DWORD size = sizeof text;
    // RRF_RT_REG_SZ fails the read when the stored type differs, so the type is checked too. size
    // is in bytes and is updated to what was read.
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, key, "Mode", RRF_RT_REG_SZ, nullptr, text, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(text, value);
    DWORD readBack = 0;
    size = sizeof readBack;
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, key, "Count", RRF_RT_REG_DWORD, nullptr, &readBack,
                           &size),
              ERROR_SUCCESS);
    EXPECT_EQ(readBack, 1234321u);

    // RegDeleteKeyA removes only a key without subkeys; this one holds values only.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, key), ERROR_SUCCESS);
}

TEST(Harness, CyrillicStringResourceLoadsAsUtf8)
{
    // 65001 is the UTF-8 ANSI code page. Under any other code page, LoadStringA would convert the
    // resource into other bytes.
    EXPECT_EQ(GetACP(), 65001u);
    char buffer[128] = {};
    int n = LoadStringA(GetModuleHandleA(nullptr), 9000, buffer, sizeof buffer);
    const std::string expected = "\xD0\xA1\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x82"
                                 "\xD1\x8C \xD0\xB8\xD0\xB7\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB5\xD0\xBD"
                                 "\xD0\xB8\xD1\x8F?";  // "Сохранить изменения?"
    // LoadStringA returns the count of bytes copied, without the terminator.
    EXPECT_EQ(n, int(expected.size()));
    EXPECT_EQ(std::string(buffer, n), expected);
}

TEST(Harness, CyrillicFileNameReachesTheLinuxSide)
{
    vt_test::ScratchDir dir;
    const std::string name = "Фото пример.txt";
    HANDLE file = CreateFileA(dir.Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "abc", 3, &written, nullptr));
    CloseHandle(file);

    // The same file looked up by its Linux path, so the name must survive the conversion both
    // ways.
    const std::string onLinux = dir.UnixPath(name);
    ASSERT_TRUE(vt_test::LinuxFileExists(onLinux)) << onLinux;
    EXPECT_EQ(vt_test::LinuxFileSize(onLinux), 3);
}

TEST(Harness, LinuxLibraryUnitIsCallable)
{
    const int w = 16, h = 8;
    std::vector<std::uint8_t> rgb(w * h * 3);
    // A flat colour: 16 x 8 pixels of 200, 100, 50, which makes 384 bytes.
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 200;
        rgb[i + 1] = 100;
        rgb[i + 2] = 50;
    }
    std::vector<std::uint8_t> jpeg = vt_test::EncodeJpeg(rgb, w, h, 95);
    ASSERT_GT(jpeg.size(), 100u);
    EXPECT_EQ(jpeg[0], 0xFF);
    // 0xFF 0xD8 is the JPEG start-of-image marker.
    EXPECT_EQ(jpeg[1], 0xD8);

    vt_test::DecodedJpeg back = vt_test::DecodeJpeg(jpeg);
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    ASSERT_EQ(back.rgb.size(), rgb.size());
    // JPEG is lossy, so each byte may differ by up to 3.
    for (size_t i = 0; i < rgb.size(); ++i)
        EXPECT_NEAR(back.rgb[i], rgb[i], 3) << "byte " << i;
}

}  // namespace
