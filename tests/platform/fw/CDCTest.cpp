// CDC: one device context held, made, handed back and deleted.
#include <gtest/gtest.h>

#include "platform/fw/CDC.h"

namespace {

// Checks who owns a device context: CDC deletes what it still holds at the end of its scope, while
// a detached handle stays alive for the caller to delete. Raw handles kept outside the inner
// scopes let GetObjectType ask afterwards. The last test draws through CDC and reads the pixels
// back.
TEST(CDCTest, TheObjectDeletesTheContextItHolds) {
    HDC held = nullptr;
    {
        CDC dc;
        EXPECT_EQ(dc.GetSafeHdc(), nullptr);
        EXPECT_FALSE(dc.DeleteDC());
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        held = dc;
        EXPECT_EQ(GetObjectType(held), static_cast<DWORD>(OBJ_MEMDC));
        // A second context is refused while one is held.
        EXPECT_FALSE(dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr));
        EXPECT_FALSE(dc.Attach(held));
        EXPECT_EQ(dc.GetSafeHdc(), held);
    }
    // GetObjectType answers 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(GetObjectType(held), 0u);
}

TEST(CDCTest, DetachHandsTheContextBack) {
    HDC handed = nullptr;
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr));
        EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASDISPLAY);
        handed = dc.Detach();
        EXPECT_EQ(dc.GetSafeHdc(), nullptr);
    }
    EXPECT_NE(GetObjectType(handed), 0u);
    EXPECT_TRUE(DeleteDC(handed));
    CDC other;
    EXPECT_FALSE(other.CreateDC("NoSuchDriver", "x", "y", nullptr));
    EXPECT_FALSE(other.Attach(nullptr));
}

TEST(CDCTest, DrawingGoesToTheContextHeld) {
    CDC screen;
    ASSERT_TRUE(screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
    HGDIOBJ old = dc.SelectObject(bitmap);
    const RECT all{0, 0, 20, 20};
    dc.FillRect(&all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    dc.SelectStockObject(BLACK_PEN);
    dc.MoveTo(0, 5);
    // LineTo leaves out its end point, so the pen covers x 0 to 19 on row 5.
    dc.LineTo(20, 5);
    EXPECT_EQ(GetPixel(dc, 10, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 10, 6), RGB(255, 255, 255));
    // The bitmap must leave the context first: DeleteObject fails on a selected one.
    dc.SelectObject(old);
    DeleteObject(bitmap);
}

} // namespace
