// Rectangles, points and sizes; the growable arrays; the exceptions.
#include <string>

#include "gtest_wine.h"
#include "platform/framework/arrays.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/geometry.h"

namespace {

TEST(Geometry, RectangleArithmetic)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    EXPECT_EQ(r.Size(), CSize(100, 50));
    // Each side moves in: (10+5, 20+10, 110-5, 70-10) gives (15, 30, 105, 60). InflateRect(1, 2,
    // 3, 4) then moves them out to (14, 28, 108, 64).
    r.DeflateRect(5, 10);
    EXPECT_EQ(r, CRect(15, 30, 105, 60));
    r.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(14, 28, 108, 64));
    r.OffsetRect(-14, -28);
    EXPECT_EQ(r.TopLeft(), CPoint(0, 0));
    r.BottomRight() = CPoint(5, 6);  // the corners are the rectangle's own fields
    EXPECT_EQ(r, CRect(0, 0, 5, 6));
    EXPECT_TRUE(r.PtInRect(CPoint(4, 5)));
    // The right and bottom edges lie outside the rectangle.
    EXPECT_FALSE(r.PtInRect(CPoint(5, 5)));

    // Inverted coordinates count as empty until NormalizeRect swaps them.
    CRect back(30, 40, 10, 20);
    EXPECT_TRUE(back.IsRectEmpty());
    back.NormalizeRect();
    EXPECT_EQ(back, CRect(10, 20, 30, 40));
    EXPECT_EQ(back & CRect(0, 0, 15, 25), CRect(10, 20, 15, 25));
    EXPECT_EQ(back | CRect(0, 0, 1, 1), CRect(0, 0, 30, 40));
    CRect none;
    // Rectangles that do not meet give FALSE and set the result to all zeros.
    EXPECT_FALSE(none.IntersectRect(CRect(0, 0, 5, 5), CRect(6, 6, 9, 9)));
    EXPECT_TRUE(none.IsRectNull());
    EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));
    EXPECT_EQ(CPoint(5, 5) - CPoint(2, 1), CSize(3, 4));
    EXPECT_EQ(CRect(0, 0, 2, 2) + CPoint(1, 1), CRect(1, 1, 3, 3));
}

TEST(Arrays, GrowInsertRemoveAndBounds)
{
    CStringArray names;
    EXPECT_TRUE(names.IsEmpty());
    EXPECT_EQ(names.Add("a.jpg"), 0);
    EXPECT_EQ(names.Add(CString("c.jpg")), 1);
    // Inserting at 1 shifts "c.jpg" to 2; inserting at 3, the current size, appends.
    names.InsertAt(1, "b.jpg");
    names.InsertAt(3, "d.jpg");
    ASSERT_EQ(names.GetSize(), 4);
    EXPECT_EQ(names[1], "b.jpg");
    EXPECT_EQ(names.GetAt(3), "d.jpg");
    // Removes "a.jpg" and "b.jpg", leaving c and d.
    names.RemoveAt(0, 2);
    EXPECT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[0], "c.jpg");
    // Growing to index 4 fills indices 2 and 3 with empty strings.
    names.SetAtGrow(4, "e.jpg");
    EXPECT_EQ(names.GetSize(), 5);
    EXPECT_TRUE(names[3].IsEmpty());
    EXPECT_THROW(names.GetAt(5), std::out_of_range);
    // A range that runs past the end throws. Inserting at 6, beyond size 5, throws, while
    // inserting exactly at the size was allowed above.
    EXPECT_THROW(names.RemoveAt(4, 2), std::out_of_range);
    EXPECT_THROW(names.InsertAt(6, "x"), std::out_of_range);
    EXPECT_THROW(names.SetAt(-1, "x"), std::out_of_range);

    CStringArray more;
    more.Add("f.jpg");
    // Append returns the index of the first appended element, the old size 5.
    EXPECT_EQ(names.Append(more), 5);
    EXPECT_EQ(names.GetUpperBound(), 5);
    more.Copy(names);
    EXPECT_EQ(more.GetSize(), 6);
    // RemoveAll frees the storage, so GetData becomes null.
    more.RemoveAll();
    EXPECT_EQ(more.GetData(), nullptr);

    CUIntArray values;
    // SetSize fills the new elements with zero.
    values.SetSize(3);
    values[2] = 7;
    EXPECT_EQ(values.GetAt(0), 0u);
    EXPECT_EQ(values.GetData()[2], 7u);
    CPtrArray pointers;
    int x = 0;
    pointers.Add(&x);
    EXPECT_EQ(pointers[0], &x);
}

TEST(Exceptions, MemoryExceptionIsSharedAndNotFreed)
{
    CException* first = nullptr;
    // Two throws in a row must deliver the same object, and Delete after the first must leave it
    // usable for the second.
    for (int i = 0; i < 2; ++i) {
        try {
            AfxThrowMemoryException();
        } catch (CException* e) {
            char text[64];
            EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
            EXPECT_STREQ(text, "Out of memory.");
            EXPECT_NE(dynamic_cast<CMemoryException*>(e), nullptr);
            if (first) {
                EXPECT_EQ(e, first);
            }
            first = e;
            e->Delete();  // must not free the shared object
        }
    }
}

TEST(Exceptions, UserExceptionHasNoMessageAndFreesItself)
{
    try {
        AfxThrowUserException();
    } catch (CException* e) {
        EXPECT_NE(dynamic_cast<CUserException*>(e), nullptr);
        char text[8] = "x";
        UINT help = 5;
        // A user exception has no text: the buffer is emptied, the help id set to 0, and FALSE
        // returned.
        EXPECT_FALSE(e->GetErrorMessage(text, sizeof text, &help));
        EXPECT_STREQ(text, "");
        EXPECT_EQ(help, 0u);
        e->Delete();
    }
    char narrow[4];
    // Cut to the buffer size minus the terminator: 4 bytes hold "tru". It still returns TRUE.
    EXPECT_TRUE(AfxCopyErrorMessage("truncated", narrow, sizeof narrow));
    EXPECT_STREQ(narrow, "tru");
}

}  // namespace
