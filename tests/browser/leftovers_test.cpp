// What a save killed in the middle leaves beside the user's photos (its side
// file) goes when the folder is next listed by the browser or written by a
// save; side files that live writers hold, and the user's own files that
// only look like side files, stay.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "browser/BrowserListing.h"
#include "gtest_wine.h"
#include "held_writer.h"
#include "imaging/RasterImage.h"
#include "test_paths.h"

namespace {

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

TEST(Leftovers, AKilledSavesSideFileGoesWhenItsFolderIsNextListedOrWritten)
{
    const struct {
        const char* name;
        std::function<void(const vt_test::ScratchDir&)> next;
    } nexts[] = {
        {"listed by the browser",
         [](const vt_test::ScratchDir& dir) {
             CStringArray folders, files;
             ListFolderEntries((dir.Path() + "\\").c_str(), "", folders, files);
         }},
        {"written by a save of another file",
         [](const vt_test::ScratchDir& dir) {
             CRasterImage image;
             ASSERT_EQ(image.Create(4, 4, 24), ImageOk);
             image.Fill(RGB(10, 20, 30));
             EXPECT_EQ(image.Save(dir.Path("other.png").c_str(), FileTypeUndetermined), ImageOk);
         }},
    };
    // The user's files that only look like side files: not a process id and
    // a number, or not of an image file that saving writes.
    const std::string userFiles[] = {"out.jpg.part",         "out.jpg.12-x.part",   "out.jpg.12-34.part.bak",
                                     "notes.txt.12-34.part", "shot.nef.12-34.part", "out.jpg.12-34.parts"};
    for (const auto& next : nexts) {
        SCOPED_TRACE(next.name);
        vt_test::ScratchDir dir;
        for (const std::string& name : userFiles)
            CloseHandle(CreateFileA(dir.Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        vt_test::HeldWriter live("image " + Quoted(dir.Path("live.png")));
        std::vector<std::string> killed;
        {
            vt_test::HeldWriter writer("image " + Quoted(dir.Path("out.jpg")) + " " + Quoted(dir.Path("Holiday.TIF")));
            ASSERT_TRUE(live.Ready() && writer.Ready());
            for (const char* pattern : {"out.jpg.*.part", "Holiday.TIF.*.part"})
                for (const std::string& name : vt_test::NamesLike(dir.Path(), pattern))
                    if (std::find(std::begin(userFiles), std::end(userFiles), name) == std::end(userFiles))
                        killed.push_back(dir.Path(name));
            ASSERT_EQ(killed.size(), 2u);
            writer.Kill();
        }
        const std::vector<std::string> liveSides = vt_test::NamesLike(dir.Path(), "live.png.*.part");
        ASSERT_EQ(liveSides.size(), 1u);
        for (const std::string& path : killed)
            ASSERT_TRUE(Exists(path)) << path;

        next.next(dir);
        for (const std::string& path : killed)
            EXPECT_FALSE(Exists(path)) << path;
        EXPECT_TRUE(Exists(dir.Path(liveSides[0])));
        for (const std::string& name : userFiles)
            EXPECT_TRUE(Exists(dir.Path(name))) << name;
    }
}
