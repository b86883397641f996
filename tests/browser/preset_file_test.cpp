// The preset file and its rules without windows: the 52 bytes written and
// read back, files that are too short, too long or hold what no setting
// can be, the names a typed name may not take, the names the list shows,
// and the preview made from a rendering.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "Dib32.h"
#include "RasterImage.h"
#include "browser/PresetFile.h"
#include "browser/PresetPreview.h"
#include "file_size_limit.h"
#include "gtest_wine.h"
#include "recording_app.h"
#include "test_paths.h"

namespace {

using vt_test::ScratchDir;

std::vector<BYTE> Bytes(const std::string& unixPath)
{
    std::ifstream in(unixPath, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& unixPath, const std::vector<BYTE>& bytes)
{
    std::ofstream(unixPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void PutWord(std::vector<BYTE>& bytes, size_t word, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[4 * word + i] = BYTE(value >> (8 * i));
}

uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Settings with a different value in every field.
ToneSettings Distinct()
{
    ToneSettings s;
    s.engineMode = 0;
    s.scaledRadius = 77.0f;
    s.toneMode = ToneModeDynamic;
    s.channelBlur = 2.5f;
    s.radius = 31.5f;
    s.strength = 0.7f;
    s.shadowRecovery = 0.125f;
    s.highlightRecovery = 0.25f;
    s.colour = 1.375f;
    s.contrast = 0.5f;
    s.haloSuppression = 12.0f;
    s.exposure = 1.25f;
    s.dynamicRange = 0.8f;
    s.polarizer = 0.0625f;
    return s;
}

bool SameStoredFields(const ToneSettings& a, const ToneSettings& b)
{
    return a.toneMode == b.toneMode && a.channelBlur == b.channelBlur && a.radius == b.radius &&
           a.strength == b.strength && a.shadowRecovery == b.shadowRecovery &&
           a.highlightRecovery == b.highlightRecovery && a.colour == b.colour && a.contrast == b.contrast &&
           a.haloSuppression == b.haloSuppression && a.exposure == b.exposure &&
           a.dynamicRange == b.dynamicRange && a.polarizer == b.polarizer;
}

TEST(PresetFile, WritesThirteenLittleEndianWordsInFileOrderAndReadsThemBack)
{
    ScratchDir dir;
    const ToneSettings s = Distinct();
    ASSERT_TRUE(WritePresetFile(dir.Path("look.prs").c_str(), s));
    // The words in file order: tone mode, then the floats from channel blur
    // to polariser, then a zero; the derived fields are not stored.
    const uint32_t words[13] = {2,
                                Bits(s.channelBlur),
                                Bits(s.radius),
                                Bits(s.strength),
                                Bits(s.shadowRecovery),
                                Bits(s.highlightRecovery),
                                Bits(s.colour),
                                Bits(s.contrast),
                                Bits(s.haloSuppression),
                                Bits(s.exposure),
                                Bits(s.dynamicRange),
                                Bits(s.polarizer),
                                0};
    std::vector<BYTE> expected(52);
    for (size_t i = 0; i < 13; ++i)
        PutWord(expected, i, words[i]);
    EXPECT_EQ(Bytes(dir.UnixPath("look.prs")), expected);

    // Read into other settings: every stored field arrives, the derived
    // fields stay as they were.
    ToneSettings read;
    read.engineMode = 1;
    read.scaledRadius = 5.0f;
    ASSERT_EQ(ReadPresetFile(dir.Path("look.prs").c_str(), read), PresetReadResult::Ok);
    EXPECT_TRUE(SameStoredFields(read, s));
    EXPECT_EQ(read.engineMode, 1);
    EXPECT_EQ(read.scaledRadius, 5.0f);

    // Writing again truncates a longer file to the 52 bytes.
    WriteBytes(dir.UnixPath("look.prs"), std::vector<BYTE>(300, 0x55));
    ASSERT_TRUE(WritePresetFile(dir.Path("look.prs").c_str(), s));
    EXPECT_EQ(Bytes(dir.UnixPath("look.prs")), expected);
}

TEST(PresetFile, DamagedFilesChangeNothingAndSayWhy)
{
    std::vector<BYTE> good(52);
    EncodePresetRecord(Distinct(), good.data());
    auto with = [&](size_t word, uint32_t value) {
        std::vector<BYTE> bytes = good;
        PutWord(bytes, word, value);
        return bytes;
    };
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
        PresetReadResult result;
    } cases[] = {
        {"empty", {}, PresetReadResult::TooShort},
        {"51 bytes", std::vector<BYTE>(good.begin(), good.end() - 1), PresetReadResult::TooShort},
        {"tone mode -1", with(0, uint32_t(-1)), PresetReadResult::BadToneMode},
        {"tone mode 4", with(0, 4), PresetReadResult::BadToneMode},
        {"NaN radius", with(2, Bits(std::numeric_limits<float>::quiet_NaN())), PresetReadResult::NotFinite},
        {"infinite exposure", with(9, Bits(std::numeric_limits<float>::infinity())), PresetReadResult::NotFinite},
        {"-infinite polariser", with(11, Bits(-std::numeric_limits<float>::infinity())),
         PresetReadResult::NotFinite},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        WriteBytes(dir.UnixPath("bad.prs"), c.bytes);
        const ToneSettings before;
        ToneSettings settings = before;
        EXPECT_EQ(ReadPresetFile(dir.Path("bad.prs").c_str(), settings), c.result) << c.what;
        EXPECT_TRUE(SameStoredFields(settings, before)) << c.what;
        EXPECT_NE(PresetReadMessage(c.result, dir.Path("bad.prs").c_str()).Find("'bad' was not applied"), -1)
            << c.what;
    }
    // A missing file is no message: it was removed behind the program's back.
    ToneSettings settings;
    EXPECT_EQ(ReadPresetFile(dir.Path("gone.prs").c_str(), settings), PresetReadResult::CannotOpen);
    EXPECT_TRUE(PresetReadMessage(PresetReadResult::CannotOpen, "x.prs").IsEmpty());
}

TEST(PresetFile, LongerFilesAndValuesBeyondTheSlidersAreReadAsTheyAre)
{
    ToneSettings wild = Distinct();
    wild.strength = 3.0f;
    wild.exposure = 10.0f;
    wild.colour = -4.0f;
    std::vector<BYTE> bytes(70, 0xEE);
    EncodePresetRecord(wild, bytes.data());
    ScratchDir dir;
    WriteBytes(dir.UnixPath("long.prs"), bytes);
    ToneSettings read;
    ASSERT_EQ(ReadPresetFile(dir.Path("long.prs").c_str(), read), PresetReadResult::Ok);
    EXPECT_TRUE(SameStoredFields(read, wild));
}

TEST(PresetFile, TypedNamesThatCannotBePresetFilesAreRefused)
{
    const CString folder = "C:\\Users\\u\\Documents\\Veltrane\\Presets";
    const char* refused[] = {
        "",           "a\\b",      "..\\escape", "a/b",      "c:",         "what?",      "star*",
        "say \"hi\"", "<tag>",     "pipe|",      "tab\there", "bell\a",    "CON",        "con",
        "Nul",        "aux.old",   "PRN ",       "com1",     "COM9",       "lpt5",       "_default_",
        "_DEFAULT_",  "_Default_",
    };
    for (const char* name : refused)
        EXPECT_FALSE(CheckPresetName(name, folder).IsEmpty()) << name;
    const char* accepted[] = {"Soft", "1 soft", "Мягкий", "console", "com0", "com10", "lpt", "_default",
                              "default_", "a.b", " lead", "-"};
    for (const char* name : accepted)
        EXPECT_TRUE(CheckPresetName(name, folder).IsEmpty()) << name;
    // The longest name whose "name.prs" still fits a path below MAX_PATH.
    const int room = MAX_PATH - 1 - (folder.GetLength() + 1 + 4);
    EXPECT_TRUE(CheckPresetName(CString('n', room), folder).IsEmpty());
    EXPECT_FALSE(CheckPresetName(CString('n', room + 1), folder).IsEmpty());
}

TEST(PresetFile, FileNamesBecomeTheNamesTheListShows)
{
    const struct {
        const char* path;
        const char* display;  // in the list
        const char* title;    // in the delete question
        const char* name;     // the current preset after applying it
    } cases[] = {
        {"C:\\p\\3portrait.prs", "Portrait", "3portrait", "3portrait"},
        {"C:\\p\\7.prs", "7", "7", "7"},
        {"C:\\p\\1 soft.prs", " soft", "1 soft", "1 soft"},
        {"C:\\p\\soft.prs", "Soft", "Soft", "soft"},
        {"C:\\p\\a.b.prs", "A.b", "A.b", "a.b"},
        {"C:\\p\\.prs", "", "", ""},
        {"C:\\p\\Мягкий.prs", "Мягкий", "Мягкий", "Мягкий"},
        {"\\x.prs", "X", "X", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(PresetDisplayName(c.path), c.display) << c.path;
        EXPECT_STREQ(PresetTitle(c.path), c.title) << c.path;
        EXPECT_STREQ(PresetNameOfPath(c.path), c.name) << c.path;
    }
}

TEST(PresetFile, APresetWithoutPreviewShowsTheDefaultOne)
{
    ScratchDir dir;
    WriteBytes(dir.UnixPath("own.jpg"), {1});
    EXPECT_EQ(PresetPreviewPath(dir.Path("own.prs").c_str()).str(), dir.Path("own.jpg"));
    EXPECT_EQ(PresetPreviewPath(dir.Path("bare.prs").c_str()).str(), dir.Path("_default_.jpg"));
}

TEST(PresetFile, PreviewCoversSeventyFourByFiftyAndSavesAsJpeg)
{
    // A 300 x 100 rendering: left half red, right half blue.
    std::vector<BYTE> rgb(300 * 100 * 3);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) {
            BYTE* p = &rgb[(y * 300 + x) * 3];
            p[0] = x < 150 ? 220 : 20;
            p[2] = x < 150 ? 20 : 220;
        }
    CDib32 shown;
    shown.FromRGB(rgb.data(), 300, 100);
    CRasterImage preview;
    MakePresetPreview(shown, preview);
    ASSERT_EQ(preview.GetWidth(), 74u);
    ASSERT_EQ(preview.GetHeight(), 50u);
    ASSERT_EQ(preview.GetBitsPerPixel(), 24u);
    // Scaled to 150 x 50 to cover, the left 74 columns stay: red.
    const BYTE* middle = preview.GetPixels() + (25 * 74 + 37) * 3;
    EXPECT_GT(middle[0], 150);
    EXPECT_LT(middle[2], 80);

    ScratchDir dir;
    ASSERT_EQ(SavePresetPreview(shown, dir.Path("p.jpg").c_str()), 0);
    CRasterImage loaded;
    ASSERT_EQ(loaded.Load(dir.Path("p.jpg").c_str(), FileTypeJpeg), 0);
    EXPECT_EQ(loaded.GetWidth(), 74u);
    EXPECT_EQ(loaded.GetHeight(), 50u);

    // Nothing to make it from: a small square of the panel colour.
    CDib32 empty;
    MakePresetPreview(empty, preview);
    EXPECT_EQ(preview.GetWidth(), 20u);
    EXPECT_EQ(preview.GetHeight(), 20u);
}

// Saving a preset over one of the same name on a full disk fails, for the
// settings and for the preview, and leaves both files byte for byte as they
// were, with no side files beside them.
TEST(PresetFile, AFullDiskLeavesTheOldPresetWhole)
{
    ScratchDir dir;
    std::vector<BYTE> rgb(120 * 80 * 3, 90);
    CDib32 shown;
    shown.FromRGB(rgb.data(), 120, 80);
    ASSERT_TRUE(WritePresetFile(dir.Path("look.prs").c_str(), Distinct()));
    ASSERT_EQ(SavePresetPreview(shown, dir.Path("look.jpg").c_str()), 0);
    const std::vector<BYTE> oldPreset = Bytes(dir.UnixPath("look.prs")), oldPreview = Bytes(dir.UnixPath("look.jpg"));
    ASSERT_EQ(oldPreset.size(), 52u);

    ToneSettings other;
    other.toneMode = 3;
    std::fill(rgb.begin(), rgb.end(), BYTE(200));
    shown.FromRGB(rgb.data(), 120, 80);
    {
        vt_test::FileSizeLimit full(20);
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(WritePresetFile(dir.Path("look.prs").c_str(), other));
        EXPECT_NE(SavePresetPreview(shown, dir.Path("look.jpg").c_str()), 0);
    }
    EXPECT_EQ(Bytes(dir.UnixPath("look.prs")), oldPreset);
    EXPECT_EQ(Bytes(dir.UnixPath("look.jpg")), oldPreview);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(dir.Path("*.part").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

}  // namespace
