// The batch's rules without windows: output names for every output type,
// format and size type, the checks of Start, the progress and time texts,
// the stored settings, and the guard that recognises an input under
// another name.
#include <windows.h>

#include <string>
#include <vector>

#include "batch_test_app.h"
#include "browser/BatchRules.h"
#include "browser/FolderChecks.h"
#include "gtest_wine.h"
#include "rules/ExportRules.h"
#include "test_paths.h"

BatchTestApp& TheBatchApp()
{
    static BatchTestApp app("VeltraneBatchRulesTest");
    return app;
}

namespace {

BatchSettings Naming(int type, const char* prefix, const char* suffix, const char* path, int format)
{
    BatchSettings s;
    s.outputType = type;
    s.prefix = prefix;
    s.suffix = suffix;
    s.path = path;
    s.format = format;
    return s;
}

TEST(BatchRules, OutputNamesForEveryTypeFormatAndSizeType)
{
    struct Case {
        int type;
        const char* prefix;
        const char* suffix;
        const char* path;
        int format;
        const char* input;
        const char* expected;   // the output
        const char* fileName;   // what the output label shows
    } cases[] = {
        // Next to the input: the default suffix only when both are empty.
        {0, "", "", "<same as original>", 0, "C:\\Pics\\IMG_1.JPG", "C:\\Pics\\IMG_1_vtrn.jpg", "IMG_1_vtrn.jpg"},
        {0, "a_", "", "", 0, "C:\\Pics\\x.png", "C:\\Pics\\a_x.jpg", "a_x.jpg"},
        {0, "", "_s", "", 1, "C:\\Pics\\x.tif", "C:\\Pics\\x_s.png", "x_s.png"},
        {0, "p", "s", "", 2, "C:\\Pics\\x.y.jpg", "C:\\Pics\\px.ys.tif", "px.ys.tif"},
        // A name without an extension keeps all of it.
        {0, "", "_s", "", 0, "C:\\Pics\\noext", "C:\\Pics\\noext_s.jpg", "noext_s.jpg"},
        // One folder, with or without its trailing backslash.
        {1, "", "_vtrn", "D:\\Out\\", 0, "C:\\Pics\\IMG_1.JPG", "D:\\Out\\IMG_1_vtrn.jpg", "IMG_1_vtrn.jpg"},
        {1, "", "", "D:\\Out", 1, "C:\\Pics\\IMG_1.JPG", "D:\\Out\\IMG_1.png", "IMG_1.png"},
        // The input's own folder: never the input itself.
        {1, "", "", "C:\\A", 0, "C:\\A\\b.JPG", "C:\\A\\b_vtrn.jpg", "b.jpg"},
        {1, "", "", "C:\\A\\", 2, "C:\\A\\b.TIF", "C:\\A\\b_vtrn.tif", "b.tif"},
        // Sub-folders: backslashes on either side of the name do not matter.
        {2, "", "_vtrn", "Processed\\", 0, "C:\\Pics\\IMG_1.JPG", "C:\\Pics\\Processed\\IMG_1_vtrn.jpg", "IMG_1_vtrn.jpg"},
        {2, "", "", "\\\\Processed\\\\", 2, "C:\\Pics\\IMG_1.JPG", "C:\\Pics\\Processed\\IMG_1.tif", "IMG_1.tif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const BatchSettings s = Naming(c.type, c.prefix, c.suffix, c.path, c.format);
        const BatchOutputName name = BatchOutputFor(s, c.input, BatchOutputFolder(s, c.input));
        EXPECT_EQ(name.path.str(), c.expected);
        EXPECT_EQ(name.fileName.str(), c.fileName);
        EXPECT_EQ(name.shownName.str(), std::string(c.input).substr(std::string(c.input).rfind('\\') + 1));
        // Size type 2 adds a copy named after the output, in its format.
        const std::string out = c.expected;
        const std::string copy = out.substr(0, out.size() - 4) + "_small" + out.substr(out.size() - 4);
        EXPECT_EQ(ReducedCopyPath(name.path).str(), copy);
    }
}

TEST(BatchRules, ChecksOfStart)
{
    for (const char* good : {"", "a_", "_vtrn", "x.y", "Фото "})
        EXPECT_TRUE(IsValidNamePart(good)) << good;
    for (const char* bad : {"..", "a..b", "..\\", "a\\", "/", "c:", "*", "?", "\"", "<", ">", "|", "a\tb", "\x7f"})
        EXPECT_FALSE(IsValidNamePart(bad)) << bad;

    for (const char* good : {"Processed\\", "Processed", "out_2024", "a.b"})
        EXPECT_TRUE(IsValidSubPath(good)) << good;
    for (const char* bad : {"", "\\", "\\Processed", "a\\b", "a\\b\\", "a b", "a#", "a%", "a;", "a/b", "..", "..\\"})
        EXPECT_FALSE(IsValidSubPath(bad)) << bad;

    EXPECT_TRUE(IsValidBatchSize(0, 0));
    EXPECT_TRUE(IsValidBatchSize(1200, 900));
    EXPECT_TRUE(IsValidBatchSize(kBatchMaxSide, kBatchMaxSide));
    EXPECT_FALSE(IsValidBatchSize(kBatchMaxSide + 1, 900));
    EXPECT_FALSE(IsValidBatchSize(1200, 2000000000));
    EXPECT_FALSE(IsValidBatchSize(-1, 900));
}

TEST(BatchRules, ProgressAndRemainingTime)
{
    EXPECT_EQ(BatchProgressText(0, 1).str(), "");
    EXPECT_EQ(BatchProgressText(0, 32).str(), "");
    EXPECT_EQ(BatchProgressText(31, 32).str(), std::string(31, '>'));
    EXPECT_EQ(BatchProgressText(1, 4).str(), std::string(8, '>'));
    EXPECT_EQ(BatchProgressText(2, 3).str(), std::string(21, '>'));
    EXPECT_EQ(BatchProgressText(0, 0).str(), "");

    // The first file sets the average, each next one halves the difference.
    EXPECT_EQ(BatchAverage(0, 2000), 2000);
    EXPECT_EQ(BatchAverage(2000, 2100), 2050);
    EXPECT_EQ(BatchAverage(2000, 1999), 1999);  // the remainder dropped
    EXPECT_EQ(BatchAverage(0, 0), 0);
    // Four files of about 2 s: after the second, three counted (it included).
    EXPECT_EQ(BatchRemainingText(2050, 4, 1).str(), "Remaining Time: 0 min 6 sec");
    EXPECT_EQ(BatchRemainingText(1500, 1, 0).str(), "Remaining Time: 0 min 1 sec");
    EXPECT_EQ(BatchRemainingText(61000, 3, 1).str(), "Remaining Time: 2 min 2 sec");

    EXPECT_EQ(BatchFinishedText(0, 12).str(), "Finished");
    EXPECT_EQ(BatchFinishedText(1, 12).str(), "Finished: 1 of 12 files not written");
}

TEST(BatchRules, SettingsUnderTheirStoredNames)
{
    BatchTestApp& app = TheBatchApp();
    app.ClearProfile();
    BatchSettings defaults;
    defaults.Load();
    EXPECT_EQ(defaults.outputType, 0);
    EXPECT_EQ(defaults.width, 1200);
    EXPECT_EQ(defaults.height, 900);
    EXPECT_EQ(defaults.suffix.str(), "_vtrn");
    EXPECT_EQ(defaults.keepFiles, 0);

    BatchSettings s;
    s.outputType = 2;
    s.sizeType = 1;
    s.width = 640;
    s.height = 480;
    s.prefix = "p_";
    s.suffix = "";
    s.path = "Done\\";
    s.keepFiles = 1;
    s.format = 2;
    s.Save();
    EXPECT_EQ(app.GetProfileInt("Batch", "Heigh", 0), 480u);
    EXPECT_EQ(app.GetProfileInt("Batch", "KeppFiles", 0), 1u);
    EXPECT_EQ(app.GetProfileString("Batch", "SubFolder", "").str(), "Done\\");
    BatchSettings read;
    read.Load();
    EXPECT_EQ(read.outputType, 2);
    EXPECT_EQ(read.sizeType, 1);
    EXPECT_EQ(read.width, 640);
    EXPECT_EQ(read.prefix.str(), "p_");
    EXPECT_EQ(read.suffix.str(), "");
    EXPECT_EQ(read.path.str(), "Done\\");
    EXPECT_EQ(read.format, 2);

    // Only type 2 stores its path as the sub-folder.
    s.outputType = 1;
    s.path = "D:\\Out";
    s.Save();
    EXPECT_EQ(app.GetProfileString("Batch", "SubFolder", "").str(), "Done\\");
    EXPECT_EQ(app.GetProfileString("Batch", "Path", "").str(), "D:\\Out");
}

TEST(BatchRules, InputsAreRecognisedUnderOtherNames)
{
    vt_test::ScratchDir dir;
    for (const char* name : {"a.jpg", "b.png"}) {
        FILE* f = fopen(dir.UnixPath(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs(name, f);
        fclose(f);
    }
    CreateDirectoryA(dir.Path("sub").c_str(), nullptr);
    const BatchInputSet inputs({CString(dir.Path("a.jpg").c_str()), CString(dir.Path("b.png").c_str())});
    EXPECT_TRUE(inputs.Holds(dir.Path("a.jpg").c_str()));
    EXPECT_TRUE(inputs.Holds(dir.Path("A.JPG").c_str()));
    EXPECT_TRUE(inputs.Holds(dir.Path("sub\\..\\a.jpg").c_str()));
    EXPECT_TRUE(inputs.Holds(dir.Path(".\\b.png").c_str()));
    EXPECT_FALSE(inputs.Holds(dir.Path("a_vtrn.jpg").c_str()));
    EXPECT_FALSE(inputs.Holds(dir.Path("b.jpg").c_str()));

    EXPECT_TRUE(IsDirectlyIn(dir.Path("x.jpg").c_str(), dir.Path().c_str()));
    EXPECT_TRUE(IsDirectlyIn(dir.Path("x.jpg").c_str(), (dir.Path() + "\\").c_str()));
    EXPECT_FALSE(IsDirectlyIn(dir.Path("sub\\x.jpg").c_str(), dir.Path().c_str()));
    EXPECT_FALSE(IsDirectlyIn(dir.Path("sub\\..\\..\\x.jpg").c_str(), dir.Path().c_str()));

    // A hard link is the input's own file under another name.
    if (!CreateHardLinkA(dir.Path("alias.jpg").c_str(), dir.Path("a.jpg").c_str(), nullptr))
        GTEST_SKIP() << "no hard links here";
    EXPECT_TRUE(inputs.Holds(dir.Path("alias.jpg").c_str()));

}

TEST(BatchRules, SubFoldersAreMadeBelowEachInputsFolder)
{
    vt_test::ScratchDir dir;
    BatchSettings s = Naming(2, "", "", "Processed\\", 0);
    const CString input = (dir.Path("photo.jpg")).c_str();
    const CString folder = BatchOutputFolder(s, input);
    EXPECT_EQ(folder.str(), dir.Path("Processed"));
    EXPECT_EQ(MakeFolderPath(folder, FALSE), FolderPathValid);
    EXPECT_NE(GetFileAttributesA(folder) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // A file where the sub-folder should be cannot become one.
    FILE* f = fopen(dir.UnixPath("Taken").c_str(), "wb");
    fclose(f);
    s.path = "Taken";
    EXPECT_EQ(MakeFolderPath(BatchOutputFolder(s, input), FALSE), FolderPathNotCreated);
}

}  // namespace
