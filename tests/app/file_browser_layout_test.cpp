// The file browser's layout rules and its manual-load filter.
#include <string>

#include "app/FileBrowserDlg.h"
#include "gtest_wine.h"

namespace {

// Each case gives client size, folder list width and dialog width; both expected rects start 26
// pixels down, and a client under 100 x 100 is laid out as 100 x 100.
TEST(FileBrowserLayout, ListBrowserAndCloseButton)
{
    struct Case {
        const char* what;
        int cx, cy, folderWidth, dialogWidth;
        RECT folders, browser;
        // The close button's left is the dialog width minus the 20 passed and 4 more, never below
        // 440: 465 - 24 = 441, while 330 - 24 = 306 gives 440.
        int closeLeft;
    } cases[] = {
        {"wide", 1200, 800, 165, 1200, {0, 26, 165, 800}, {165, 26, 1200, 800}, 1200 - 20 - 4},
        {"list at exactly half", 330, 400, 165, 330, {0, 26, 165, 400}, {165, 26, 330, 400}, 440},
        {"list wider than half: hidden", 329, 400, 165, 329, {0, 26, 0, 400}, {0, 26, 329, 400}, 440},
        {"too small: 100 x 100", 40, 30, 10, 40, {0, 26, 10, 100}, {10, 26, 100, 100}, 440},
        {"close button just right of 440", 465, 300, 100, 465, {0, 26, 100, 300}, {100, 26, 465, 300}, 441},
    };
    // The folder list shows only while its width is at most half the client: 165 of 330 shows, 165
    // of 329 gets zero width.
    for (const Case& c : cases) {
        const FileBrowserLayout l = LayOutFileBrowser(c.cx, c.cy, c.folderWidth, c.dialogWidth, 20);
        EXPECT_TRUE(EqualRect(&l.folders, &c.folders)) << c.what;
        EXPECT_TRUE(EqualRect(&l.browser, &c.browser)) << c.what;
        EXPECT_EQ(l.close.x, c.closeLeft) << c.what;
        EXPECT_EQ(l.close.y, 0) << c.what;
    }
}

TEST(FileBrowserLayout, ManualLoadFilterEntriesInOrder)
{
    // Every entry after the first follows 22 tabs and two spaces.
    const std::string indent = std::string(22, '\t') + "  ";
    const std::string expected =
        "All Supported Image Files|*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.PCD|" + indent +
        "PNG Files (*.PNG)|*.PNG|" + indent + "JPEG Files (*.JPG)|*.JPG|" + indent +
        "Windows BMP Files (*.BMP)|*.BMP|" + indent + "ZSoft PCX Files (*.PCX)|*.PCX|" + indent +
        "Targa TGA Files (*.TGA)|*.TGA|" + indent + "TIFF Files (*.TIF)|*.TIF|" + indent +
        "Adobe Photoshop (*.PSD)|*.PSD|" + indent + "Kodak PhotoCD (*.PCD)|*.PCD|" + indent +
        "All files (*.*)|*.*||";
    EXPECT_EQ(ManualLoadFilter().str(), expected);
}

}  // namespace
