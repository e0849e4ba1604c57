// Dialog template 20907: the page of the About sheet. The icon sits at the top left beside the
// title and the version line; the picture comes below (its top at the invisible control 1001,
// centred by the page when it paints); the notice about copying closes the page. The button
// 1083 is made 40 x 40 here and sized to the icon when the page opens.
#include "resources/AboutTemplate.h"

#include "platform/Win.h"
#include "platform/core/ResourceTable.h"

namespace {

using namespace about_template;

const DialogItemTemplate kItems[] = {
    dlg::Control("", kIconButton, "button", WS_VISIBLE | WS_DISABLED | BS_OWNERDRAW, 8, 7, 40, 40),
    dlg::LText("", kTitle, 58, 14, 150, 10),
    dlg::LText("", kVersion, 58, 28, 150, 10),
    dlg::Control("", kPictureTop, "static", SS_LEFT, 0, 56, 0, 0),
    dlg::LText("", kNotice, 8, 108, 200, 40, SS_NOPREFIX),
};

const DialogTemplate kAboutTemplate{
    static_cast<DWORD>(DS_SETFONT | DS_3DLOOK | WS_CHILD | WS_CAPTION),
    0,
    0,
    0,
    216,
    154,
    "General",
    "MS Sans Serif",
    8,
    kItems,
    static_cast<int>(sizeof kItems / sizeof kItems[0]),
};

} // namespace

// RT_DIALOG is resource type 5.
PLATFORM_RESOURCE(g_aboutTemplate, 5, kTemplateId, &kAboutTemplate, 0);
