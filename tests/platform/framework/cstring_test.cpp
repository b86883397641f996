// CString: extraction with out-of-range arguments, searching, editing,
// UTF-8 case handling, formatting, direct buffer access and the string table.
#include "platform/framework/cstring.h"

#include <cstring>
#include <string>

#include "gtest_wine.h"

namespace {

TEST(CString, ExtractionClampsToTheString)
{
    // Out-of-range arguments are clamped rather than refused. Trace: Mid(-3, 2) starts at 0 and
    // gives "ab". Mid(1, -1) has a negative count and gives "". Left(99) and Right(99) give the
    // whole string.
    const CString s("abcdef");
    struct Case {
        CString got;
        const char* want;
    } cases[] = {
        {s.Mid(2), "cdef"},     {s.Mid(2, 3), "cde"},  {s.Mid(4, 10), "ef"},
        {s.Mid(10), ""},        {s.Mid(-3, 2), "ab"},  {s.Mid(1, -1), ""},
        {s.Left(3), "abc"},     {s.Left(99), "abcdef"}, {s.Left(-1), ""},
        {s.Right(2), "ef"},     {s.Right(99), "abcdef"}, {s.Right(0), ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.got, c.want);
}

TEST(CString, SearchesReturnByteIndexOrMinusOne)
{
    // The indices count bytes. "Папка" is 5 letters of 2 bytes each, so '\' is at 10 and "фото"
    // starts at 11. Its 4 letters take 8 bytes, which puts '.' at 19.
    const CString s("Папка\\фото.JPG");  // Cyrillic letters take two bytes each
    EXPECT_EQ(s.Find('\\'), 10);
    EXPECT_EQ(s.Find("фото"), 11);
    EXPECT_EQ(s.Find('.'), 19);
    EXPECT_EQ(s.Find('.', 20), -1);
    EXPECT_EQ(s.Find('x'), -1);
    EXPECT_EQ(s.Find("", 3), 3);
    // The string does contain 'P' (in "JPG", at 21), so a negative start gives -1 rather than
    // being clamped to 0.
    EXPECT_EQ(s.Find('P', -1), -1);
    EXPECT_EQ(s.ReverseFind('\\'), 10);
    EXPECT_EQ(s.ReverseFind('z'), -1);
    // The result is the first byte that is in the set: '\' at 10 comes before '.' at 19.
    EXPECT_EQ(s.FindOneOf(".\\"), 10);
    EXPECT_STREQ(s.Mid(s.ReverseFind('.') + 1), "JPG");
}

TEST(CString, EditingInPlace)
{
    CString s("a-b-c");
    EXPECT_EQ(s.Replace('-', '+'), 2);
    EXPECT_STREQ(s, "a+b+c");
    EXPECT_EQ(s.Replace("+", "::"), 2);
    EXPECT_STREQ(s, "a::b::c");
    // An empty search string replaces nothing and reports 0.
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Replace("::", ":"), 2);  // the replacement is not searched again
    EXPECT_STREQ(s, "a:b:c");
    EXPECT_EQ(s.Remove(':'), 2);
    EXPECT_STREQ(s, "abc");
    // Insert returns the new length; an index past the end appends, as 99 does for '!'.
    EXPECT_EQ(s.Insert(1, "XY"), 5);
    EXPECT_EQ(s.Insert(99, '!'), 6);
    EXPECT_STREQ(s, "aXYbc!");
    // "aXYbc!" loses "XY" and has length 4. Delete(3, 10) then clamps the count and removes just
    // "!". Delete(7) starts past the end and changes nothing.
    EXPECT_EQ(s.Delete(1, 2), 4);
    EXPECT_EQ(s.Delete(3, 10), 3);
    EXPECT_EQ(s.Delete(7), 3);
    EXPECT_STREQ(s, "abc");
    s.MakeReverse();
    EXPECT_STREQ(s, "cba");
}

TEST(CString, TrimmingWhiteSpaceAndSets)
{
    // Without arguments both trims drop spaces, tabs, CR and LF; with a set, every leading or
    // trailing character in the set is removed, both opening quotes included.
    CString s(" \t ab c \r\n");
    s.TrimLeft();
    EXPECT_STREQ(s, "ab c \r\n");
    s.TrimRight();
    EXPECT_STREQ(s, "ab c");
    CString quoted("\"\"C:\\path\"");
    quoted.TrimLeft("\"");
    quoted.TrimRight("\"");
    EXPECT_STREQ(quoted, "C:\\path");
    CString blank("   ");
    blank.Trim();
    EXPECT_TRUE(blank.IsEmpty());
}

TEST(CString, CaseChangesAndNoCaseComparisonCoverCyrillic)
{
    CString s("Обычный+ Photo.jpg");
    s.MakeUpper();
    EXPECT_STREQ(s, "ОБЫЧНЫЙ+ PHOTO.JPG");
    s.MakeLower();
    EXPECT_STREQ(s, "обычный+ photo.jpg");
    EXPECT_EQ(CString("Фото.JPG").CompareNoCase("фото.jpg"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(CString("b").CompareNoCase("A"), 0);
    // Compare is case-sensitive, unlike CompareNoCase above.
    EXPECT_NE(CString("Фото").Compare("фото"), 0);
    // Bytes that are not UTF-8 keep their values; ASCII letters still change.
    CString raw("A\xff\xfe" "b");
    raw.MakeUpper();
    EXPECT_STREQ(raw, "A\xff\xfe" "B");
}

TEST(CString, ComparisonAndConcatenation)
{
    CString a("abc");
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE("abc" == a);
    EXPECT_TRUE(a != CString("abd"));
    EXPECT_TRUE(a < CString("abd"));
    EXPECT_EQ(a.Compare("abc"), 0);
    CString joined = "x" + a + '/' + CString("y") + "z";
    EXPECT_STREQ(joined, "xabc/yz");
    joined += '!';
    joined += CString("?");
    EXPECT_STREQ(joined, "xabc/yz!?");
    EXPECT_EQ(CString('-', 3), "---");
    EXPECT_EQ(CString(static_cast<LPCSTR>(nullptr)), "");
    EXPECT_EQ(CString("abcdef", 3), "abc");
}

TEST(CString, FormatHandlesLongResults)
{
    CString s;
    s.Format("%s: %d%% of %.1f", "Готово", 42, 2.5);
    EXPECT_STREQ(s, "Готово: 42% of 2.5");
    // The result is far longer than a short fixed buffer, so Format must grow: 5000 letters plus
    // the two brackets make 5002.
    std::string longText(5000, 'q');
    s.Format("[%s]", longText.c_str());
    EXPECT_EQ(s.GetLength(), 5002);
    EXPECT_EQ(s.Right(2), "q]");
}

TEST(CString, BufferAccessSetsTheLength)
{
    CString s("old");
    // "new text" takes 8 bytes plus its terminator, within the 10 asked for. ReleaseBuffer without
    // a length takes it from the terminator.
    char* p = s.GetBuffer(10);
    std::strcpy(p, "new text");
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "new text");
    EXPECT_EQ(s.GetLength(), 8);
    // GetBuffer(0) hands back the current text; a terminator written at 3 cuts it to "new" once
    // released.
    p = s.GetBuffer(0);
    p[3] = '\0';
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "new");
    s.GetBufferSetLength(2);
    s.ReleaseBuffer(2);
    EXPECT_STREQ(s, "ne");
    // The system call writes into the buffer directly; ReleaseBuffer then takes the length from
    // the terminator it left.
    GetWindowsDirectoryA(s.GetBuffer(MAX_PATH), MAX_PATH);
    s.ReleaseBuffer();
    EXPECT_EQ(s.Right(8).CompareNoCase("\\windows"), 0);
}

TEST(CString, LoadStringReadsUtf8FromTheStringTable)
{
    CString s("before");
    ASSERT_TRUE(s.LoadString(9000));
    EXPECT_STREQ(s, "Сохранить изменения?");
    // A missing id returns FALSE and leaves the string empty rather than keeping "before".
    EXPECT_FALSE(s.LoadString(9999));
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, AccessOutsideTheStringThrows)
{
    CString s("ab");
    EXPECT_EQ(s.GetAt(1), 'b');
    EXPECT_EQ(s[0], 'a');
    // Indexing outside the string throws std::out_of_range in both directions.
    EXPECT_THROW(s.GetAt(2), std::out_of_range);
    EXPECT_THROW(s.SetAt(-1, 'x'), std::out_of_range);
}

}  // namespace
