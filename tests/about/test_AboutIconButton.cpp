// The About page's icon button: the icon at twice its size in a black frame with a drop shadow,
// drawn over what the button showed; nothing at all for a missing icon.
#include <gtest/gtest.h>

#include "about/AboutIconButton.h"
#include "tests/platform/gdi/GdiTestSupport.h"

using gditest::Canvas;

namespace {

constexpr COLORREF kFace = RGB(0, 128, 128);

void Draw(AboutIconButton& button, Canvas& canvas, int size) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = 1083;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_DISABLED;
    dis.hDC = canvas.dc();
    dis.rcItem = RECT{0, 0, size, size};
    button.DrawItem(&dis);
}

TEST(AboutIconButtonTest, TheIconIsDoubledInAFrameWithAShadow) {
    ASSERT_EQ(GetSystemMetrics(SM_CXICON), 32);
    Canvas canvas(72, 72, kFace);
    AboutIconButton button(2);
    Draw(button, canvas, 72);

    // The icon as DrawIcon draws it over the same face, for comparison.
    Canvas reference(32, 32, kFace);
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(2));
    ASSERT_NE(icon, nullptr);
    DrawIcon(reference.dc(), 0, 0, icon);
    int differences = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            differences += canvas.At(2 + x, 2 + y) != reference.At(x / 2, y / 2);
    EXPECT_EQ(differences, 0);
    // The icon's transparent corner keeps the button's face.
    EXPECT_EQ(canvas.At(2, 2), kFace);

    const COLORREF black = RGB(0, 0, 0), shadow = RGB(64, 64, 64);
    for (int i = 0; i < 68; ++i) {
        EXPECT_EQ(canvas.At(i, 0), black) << i;
        EXPECT_EQ(canvas.At(0, i), black) << i;
        EXPECT_EQ(canvas.At(i, 67), black) << i;
        EXPECT_EQ(canvas.At(67, i), black) << i;
    }
    // Four pixels of shadow right and below, from 4 pixels in; the corners stay.
    for (int i = 4; i < 72; ++i)
        for (int d = 0; d < 4; ++d) {
            EXPECT_EQ(canvas.At(68 + d, i), shadow) << i;
            EXPECT_EQ(canvas.At(i, 68 + d), shadow) << i;
        }
    EXPECT_EQ(canvas.At(70, 1), kFace);
    EXPECT_EQ(canvas.At(1, 70), kFace);
}

TEST(AboutIconButtonTest, AMissingIconDrawsNothing) {
    Canvas canvas(72, 72, kFace);
    AboutIconButton button(4711);
    Draw(button, canvas, 72);
    EXPECT_EQ(canvas.InkBox(RECT{0, 0, 72, 72}, kFace), (RECT{0, 0, 0, 0}));
}

} // namespace
