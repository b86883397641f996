// Files: CFile's open and share modes and errors, CArchive's byte format
// (little-endian numbers, the 1/3/7-byte string lengths, the wide string
// form), truncated and lying archives, CFileFind listings and the open
// dialog's multiple selection.
#include <windows.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "gtest_wine.h"
#include "platform/framework/archive.h"
#include "platform/framework/file.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/file_find.h"
#include "test_paths.h"

namespace {

// The buffer is sized from GetLength. An empty file skips Read, so no zero-length read is made.
std::vector<BYTE> ReadAll(const std::string& path)
{
    CFile file(path.c_str(), CFile::modeRead);
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    if (!bytes.empty())
        file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

void WriteAll(const std::string& path, const std::vector<BYTE>& bytes)
{
    // modeCreate truncates an existing file, so each call replaces the whole file.
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write(bytes.data(), UINT(bytes.size()));
}

TEST(File, OpenModesShareModesAndStatus)
{
    vt_test::ScratchDir dir;
    std::string path = dir.Path("данные.bin");
    {
        // Exclusive sharing: the second open below must fail with sharingViolation while this
        // handle is alive.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
        file.Write("abcdef", 6);
        EXPECT_EQ(file.GetLength(), 6u);
        EXPECT_EQ(file.GetPosition(), 6u);
        EXPECT_EQ(file.GetFileName(), "данные.bin");

        // Exclusive: a second open is refused with a sharing violation.
        CFile other;
        CFileException error;
        EXPECT_FALSE(other.Open(path.c_str(), CFile::modeRead, &error));
        EXPECT_EQ(error.m_cause, CFileException::sharingViolation);

        file.SeekToBegin();
        char two[2];
        EXPECT_EQ(file.Read(two, 2), 2u);
        EXPECT_EQ(std::string(two, 2), "ab");
        // Seek from the end by -1 returns 5 in a 6-byte file. A read of 8 there returns only the 1
        // byte left.
        EXPECT_EQ(file.Seek(-1, CFile::end), 5u);
        char rest[8];
        EXPECT_EQ(file.Read(rest, 8), 1u);  // short read at the end
        CFileStatus status;
        EXPECT_TRUE(file.GetStatus(status));
        EXPECT_EQ(status.m_size, 6u);
    }
    // modeCreate | modeNoTruncate keeps the contents.
    {
        // With modeNoTruncate the 6 bytes survive the open. SetLength(3) then cuts the file, and
        // the status check outside the scope reads 3.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        EXPECT_EQ(file.GetLength(), 6u);
        file.SetLength(3);
    }
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(status.m_size, 3u);
    // shareDenyNone readers may share.
    CFile a(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    CFile b(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    EXPECT_EQ(b.GetLength(), 3u);
}

TEST(File, FailuresThrowWithTheCauseAndName)
{
    vt_test::ScratchDir dir;
    std::string missing = dir.Path("нет.bin");
    // The constructor throws a heap CFileException pointer. The handler checks the cause and that
    // the message names the file, then releases it with Delete.
    try {
        CFile file(missing.c_str(), CFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        char text[512];
        EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
        EXPECT_NE(std::string(text).find("нет.bin"), std::string::npos);
        e->Delete();
    }
    CFileStatus status;
    EXPECT_FALSE(CFile::GetStatus(missing.c_str(), status));
}

TEST(Archive, NumbersAndStringsHaveTheFrameworkByteFormat)
{
    vt_test::ScratchDir dir;
    std::string path = dir.Path("a.tsy");
    // These lengths sit on each side of the 255 and 65535 thresholds: below 255 one length byte;
    // 255 up to 65534 0xFF then a WORD; from 65535 0xFF, 0xFFFF, then a DWORD.
    const CString s254('a', 254), s255('b', 255), s65534('c', 65534), s65535('d', 65535);
    const CString cyrillic("Обычный+");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << 1234321 << WORD(0xBEEF) << BYTE(7) << 1.5f << -2.25 << CString() << s254 << s255
           << s65534 << s65535 << cyrillic;
        ar.Close();
    }
    std::vector<BYTE> bytes = ReadAll(path);
    // 1234321 = 0x0012D591, little-endian; then the word and the byte.
    const BYTE head[] = {0x91, 0xD5, 0x12, 0x00, 0xEF, 0xBE, 0x07};
    ASSERT_GT(bytes.size(), sizeof head);
    EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0);
    // 7 head bytes plus a 4-byte float and an 8-byte double put the first string at offset 19.
    size_t at = sizeof head + 4 + 8;  // after the float and the double
    EXPECT_EQ(bytes[at], 0);          // the empty string
    at += 1;
    EXPECT_EQ(bytes[at], 254);  // one length byte below 255
    at += 1 + 254;
    const BYTE len255[] = {0xFF, 0xFF, 0x00};
    EXPECT_EQ(std::memcmp(&bytes[at], len255, 3), 0);
    at += 3 + 255;
    const BYTE len65534[] = {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(&bytes[at], len65534, 7), 0);
    at += 7 + 65534;
    const BYTE len65535[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(&bytes[at], len65535, 7), 0);
    at += 7 + 65535;
    // The length counts stored bytes: Cyrillic letters take two bytes each, so 7 × 2 + 1 = 15.
    EXPECT_EQ(bytes[at], 15);  // seven Cyrillic letters of two bytes, and "+"
    EXPECT_EQ(bytes.size(), at + 1 + size_t(cyrillic.GetLength()));

    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    int marker = 0;
    WORD word = 0;
    BYTE byte = 0;
    float f = 0;
    double d = 0;
    // empty starts as "x", so the check below shows that loading an empty string clears it.
    CString empty("x"), r254, r255, r65534, r65535, rc;
    ar >> marker >> word >> byte >> f >> d >> empty >> r254 >> r255 >> r65534 >> r65535 >> rc;
    EXPECT_EQ(marker, 1234321);
    EXPECT_EQ(word, 0xBEEF);
    EXPECT_EQ(byte, 7);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -2.25);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(r254, s254);
    EXPECT_EQ(r255, s255);
    EXPECT_EQ(r65534, s65534);
    EXPECT_EQ(r65535, s65535);
    EXPECT_EQ(rc, cyrillic);
}

TEST(Archive, WideStringsAreReadAsUtf8)
{
    vt_test::ScratchDir dir;
    std::string path = dir.Path("wide.bin");
    // 0xFF 0xFFFE marks the wide form; then the length in UTF-16 units.
    std::vector<BYTE> bytes = {0xFF, 0xFE, 0xFF, 4};
    for (WCHAR c : {WCHAR(0x0424), WCHAR(0x043E), WCHAR(0x0442), WCHAR(0x043E)}) {  // "Фото"
        bytes.push_back(BYTE(c & 0xFF));
        bytes.push_back(BYTE(c >> 8));
    }
    bytes.push_back(2);
    bytes.push_back('o');
    bytes.push_back('k');
    WriteAll(path, bytes);
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CString wide, narrow;
    ar >> wide >> narrow;
    EXPECT_EQ(wide, "Фото");
    EXPECT_EQ(narrow, "ok");
}

TEST(Archive, TruncatedOrLyingInputThrowsInsteadOfReadingOn)
{
    vt_test::ScratchDir dir;
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"short int", {0x01, 0x02}},
        {"string longer than its file", {0x05, 'a', 'b'}},
        {"huge length prefix", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"huge wide length", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        std::string path = dir.Path("bad.bin");
        WriteAll(path, c.bytes);
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        try {
            // Only the two-byte case is read as an int; every other case is read as a string.
            if (std::string(c.name) == "short int") {
                int v;
                ar >> v;
            } else {
                CString s;
                ar >> s;
            }
            ADD_FAILURE() << c.name << ": no exception";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::endOfFile) << c.name;
            e->Delete();
        }
    }
}

TEST(FileFind, ListsAFolder)
{
    vt_test::ScratchDir dir;
    for (const char* name : {"a.jpg", "Б.PNG", "c.txt"})
        WriteAll(dir.Path(name), {1, 2, 3});
    CreateDirectoryA(dir.Path("sub").c_str(), nullptr);

    CFileFind finder;
    std::set<std::string> files, folders;
    BOOL more = finder.FindFile((dir.Path("*.*")).c_str());
    ASSERT_TRUE(more);
    // FindNextFile returns whether another entry follows, so the entry it just moved to is read
    // after the call, including the last one, when more becomes FALSE.
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        // Path("") is the folder with its trailing separator, so the full path is that plus the
        // name.
        EXPECT_EQ(finder.GetFilePath(), CString((dir.Path("") + std::string(finder.GetFileName())).c_str()));
        if (finder.IsDirectory())
            folders.insert(std::string(finder.GetFileName()));
        else {
            files.insert(std::string(finder.GetFileName()));
            EXPECT_EQ(finder.GetLength(), 3u);
        }
    }
    EXPECT_EQ(files, (std::set<std::string>{"a.jpg", "Б.PNG", "c.txt"}));
    EXPECT_EQ(folders, (std::set<std::string>{"sub"}));

    EXPECT_TRUE(finder.FindFile(dir.Path("*.jpg").c_str()));
    // With a single match, FindNextFile returns FALSE yet still makes that match current, so its
    // title "a" can be read.
    EXPECT_FALSE(finder.FindNextFile());  // the only match is also the last
    EXPECT_EQ(finder.GetFileTitle(), "a");
    EXPECT_FALSE(finder.FindFile(dir.Path("*.none").c_str()));
}

TEST(FileDialog, MultipleSelectionGivesFullPaths)
{
    CFileDialog dialog(TRUE, "jpg", nullptr, OFN_ALLOWMULTISELECT, "Images|*.jpg;*.png|All|*.*||");
    // The '|' separators become NULs, so the first filter string is "Images" and the pattern
    // starts 6 + 1 = 7 bytes later.
    EXPECT_STREQ(dialog.m_ofn.lpstrFilter, "Images");
    EXPECT_STREQ(dialog.m_ofn.lpstrFilter + 7, "*.jpg;*.png");
    // A multiple selection holds the folder and then each name, NUL-separated, with an empty
    // string at the end. GetNextPathName joins the folder to each name.
    const char chosen[] = "C:\\photos\0a.jpg\0b.png\0";
    std::memcpy(dialog.m_ofn.lpstrFile, chosen, sizeof chosen);
    std::vector<std::string> paths;
    POSITION pos = dialog.GetStartPosition();
    while (pos)
        paths.push_back(std::string(dialog.GetNextPathName(pos)));
    EXPECT_EQ(paths, (std::vector<std::string>{"C:\\photos\\a.jpg", "C:\\photos\\b.png"}));

    CFileDialog save(FALSE);
    // A single selection is one full path, from which the name, the extension and the title
    // without extension are split.
    const char one[] = "C:\\out\\result.tsy\0";
    std::memcpy(save.m_ofn.lpstrFile, one, sizeof one);
    EXPECT_EQ(save.GetPathName(), "C:\\out\\result.tsy");
    EXPECT_EQ(save.GetFileName(), "result.tsy");
    EXPECT_EQ(save.GetFileExt(), "tsy");
    EXPECT_EQ(save.GetFileTitle(), "result");
}

}  // namespace
