// The font dialog: face, style and size (each a field with its list), the strike-out and
// underline effects, the colour, and a sample of the result.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/core/DisplayDensity.h"
#include "platform/gdi/FontEngine.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/Paint3d.h"

namespace {

// Control ids tie the template in ChooseFontA to the code that reads, fills and hides the
// controls. Each edit id has a list id beside it, and the code treats the two as one field: a list
// choice writes the edit, typing moves the list, and answers are read from the edit.
constexpr int kFaceEdit = 0x0480;
constexpr int kStyleEdit = 0x0481;
constexpr int kSizeEdit = 0x0482;
constexpr int kFaceList = 0x0460;
constexpr int kStyleList = 0x0461;
constexpr int kSizeList = 0x0462;
constexpr int kEffects = 0x0430;
constexpr int kStrikeOut = 0x0410;
constexpr int kUnderline = 0x0411;
constexpr int kColorLabel = 0x0443;
constexpr int kColorCombo = 0x0473;
constexpr int kSampleGroup = 0x0431;
constexpr int kSample = 0x0444;
constexpr int kScriptLabel = 0x0446;
constexpr int kScriptCombo = 0x0474;
constexpr int kApply = 0x0402;

// The style list is unsorted, so this order is the one shown. "Bold" must stay ahead of "Bold
// Italic": typing "bold" selects the first entry with that prefix. Init picks its starting style
// by these same spellings.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct NamedColor {
    const char* name;
    COLORREF color;
};
// Init stores each name as the combo string and each colour as that item's data, which
// CurrentColor and DrawColorItem read back.
const NamedColor kColors[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

// Lives in ChooseFontA's frame while the dialog runs and is reached from the window through
// DWL_USER. It owns `sample` but only borrows `cf`, which belongs to the caller.
struct FontDialogState {
    CHOOSEFONTA* cf = nullptr;
    HFONT sample = nullptr;
    // True while the code itself changes an edit or a list selection. Setting an edit's text sends
    // EN_CHANGE at once, and without this flag the handler would take that for typing, search the
    // list by prefix and rebuild the sample again.
    bool updating = false;
    ~FontDialogState() {
        if (sample)
            DeleteObject(sample);
    }
};

// Null until WM_INITDIALOG has stored the pointer, so code that can run earlier must test the
// result.
FontDialogState* StateOf(HWND hwnd) {
    return reinterpret_cast<FontDialogState*>(GetWindowLongA(hwnd, DWL_USER));
}

// Starting at -1 searches from the top of the list. Both searches ignore case, and a miss gives
// LB_ERR (-1), which callers pass on to LB_SETCURSEL to clear the selection.
int ListIndexOf(HWND list, const std::string& text, bool exact) {
    return static_cast<int>(SendMessageA(list, exact ? LB_FINDSTRINGEXACT : LB_FINDSTRING,
                                         static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text.c_str())));
}

// The faces offered: every font family installed, as the platform enumerates them.
std::vector<std::string> FaceNames() {
    std::vector<std::string> faces;
    HDC dc = CreateCompatibleDC(nullptr);
    // A null family name asks for one callback per family. The lambda captures nothing so that it
    // can be a plain callback, which is why the vector travels through the LPARAM; returning 1
    // keeps the enumeration going.
    EnumFontFamiliesA(
        dc, nullptr,
        [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM list) {
            reinterpret_cast<std::vector<std::string>*>(list)->push_back(lf->lfFaceName);
            return 1;
        },
        reinterpret_cast<LPARAM>(&faces));
    DeleteDC(dc);
    return faces;
}

enum class Mapping { No, Yes };

// The face as the list spells it when it is listed; otherwise (with Mapping::Yes) the listed
// family the font engine draws it with ("MS Sans Serif" is the system sans-serif font, "Arial"
// is Liberation Sans, ...); otherwise the face as it is.
std::string ListedFace(HWND faceList, const std::string& face, Mapping mapping = Mapping::Yes) {
    // Gives the list's own spelling of a name, or an empty string when the name is not listed or
    // is too long for the buffer.
    auto listed = [&](const std::string& name) -> std::string {
        int i = ListIndexOf(faceList, name, true);
        if (i < 0)
            return {};
        char exact[LF_FACESIZE + 1] = {};
        // LB_GETTEXT takes no buffer size, so the length has to be checked first. Up to 32
        // characters fit, with the extra byte for the terminator.
        if (SendMessageA(faceList, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) > LF_FACESIZE)
            return {};
        SendMessageA(faceList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(exact));
        return exact;
    };
    std::string exact = listed(face);
    // The search ignores case, so "arial" comes back as "Arial". With Mapping::No an unlisted face
    // returns here and the font engine is not asked.
    if (!exact.empty() || mapping == Mapping::No)
        return exact.empty() ? face : exact;
    LOGFONTA lf{};
    lf.lfHeight = -13;
    lstrcpynA(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    if (platform::gdi::FontInstance* f = platform::gdi::FontEngine::Resolve(lf)) {
        // The engine's family counts only if the list has it too, so a mapped result can always be
        // selected there.
        std::string mapped = listed(f->Metrics().faceName);
        if (!mapped.empty())
            return mapped;
    }
    return face;
}

// Text longer than 127 characters is cut to fit the buffer.
std::string Text(HWND hwnd, int id) {
    char buf[128];
    GetDlgItemTextA(hwnd, id, buf, sizeof buf);
    return buf;
}

// The size field as tenths of a point; 0 when it is not a size.
int SizeTenths(const std::string& text) {
    if (text.empty())
        return 0;
    char* end = nullptr;
    double v = strtod(text.c_str(), &end);
    // Trailing spaces are allowed, but other leftover text makes the field invalid: "10.5 " gives
    // 105, while "12pt" gives 0. Text with no number leaves `v` at 0 and is refused by the same
    // test.
    while (end && *end == ' ')
        ++end;
    if (!end || *end || v <= 0 || v > 999)
        return 0;
    // Rounding can still give 0, as for "0.04", so callers test the result for being above zero.
    return static_cast<int>(std::lround(v * 10));
}

// Reads the colour from the selected item's data; with nothing selected it is black.
COLORREF CurrentColor(HWND hwnd) {
    HWND combo = GetDlgItem(hwnd, kColorCombo);
    int sel = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    if (sel < 0)
        return RGB(0, 0, 0);
    return static_cast<COLORREF>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
}

// The logical font the fields describe (size `tenths`).
LOGFONTA Describe(HWND hwnd, int tenths) {
    LOGFONTA lf{};
    std::string style = Text(hwnd, kStyleEdit);
    // The style is matched by words inside it, so "Bold Italic" sets both flags and a typed style
    // with none of these words gives a plain, normal-weight font.
    bool bold = strcasestr(style.c_str(), "bold") != nullptr;
    bool italic = strcasestr(style.c_str(), "italic") != nullptr ||
                  strcasestr(style.c_str(), "oblique") != nullptr;
    // Points at the display's logical density, as LOGPIXELSY gives it.
    const int64_t dpi = platform::LogicalDpi();
    // A negative height asks for the character height, not the cell height. There are 720 tenths
    // of a point to the inch, and adding 360 rounds to the nearest pixel: 10 points at 96 dpi is
    // (100 * 96 + 360) / 720 = 13, so the height is -13.
    lf.lfHeight = -static_cast<LONG>((static_cast<int64_t>(tenths) * dpi + 360) / 720);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfUnderline = IsDlgButtonChecked(hwnd, kUnderline) ? 1 : 0;
    lf.lfStrikeOut = IsDlgButtonChecked(hwnd, kStrikeOut) ? 1 : 0;
    // These fields are the same for every answer; the script combo is not read.
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    // The copy holds at most 31 characters and the terminator. The face must be in place before
    // Resolve is called below.
    lstrcpynA(lf.lfFaceName, Text(hwnd, kFaceEdit).c_str(), LF_FACESIZE);
    // Pitch and family from the font the face resolves to: its family name tells serif from
    // sans-serif, its advances fixed from variable pitch.
    platform::gdi::FontInstance* fi = platform::gdi::FontEngine::Resolve(lf);
    // Stands when no font resolves or when none of the name tests below match.
    BYTE family = FF_SWISS;
    bool fixed = false;
    if (fi) {
        const std::string& name = fi->Metrics().faceName;
        fixed = fi->Metrics().fixedPitch;
        auto has = [&](const char* part) { return strcasestr(name.c_str(), part) != nullptr; };
        // The order of the tests matters. A fixed or "Mono" font is modern even if its name also
        // says "Serif", and "Serif" counts as roman only without "Sans", so "MS Sans Serif" stays
        // swiss.
        if (fixed || has("Mono") || has("Courier"))
            family = FF_MODERN;
        else if ((has("Serif") && !has("Sans")) || has("Roman") || has("Times") || has("Bookman") ||
                 has("C059") || has("P052"))
            family = FF_ROMAN;
        else if (has("Z003") || has("Script") || has("Chancery"))
            family = FF_SCRIPT;
    }
    // Pitch sits in the low bits and family in the high bits of the byte, so the two can be joined
    // with OR.
    lf.lfPitchAndFamily = static_cast<BYTE>(family | (fixed ? FIXED_PITCH : VARIABLE_PITCH));
    return lf;
}

// Rebuilds the sample font from what the fields hold now and asks for a repaint; DrawSample does
// the drawing when WM_DRAWITEM comes. A colour change also comes through here, for the sake of the
// repaint.
void UpdateSample(HWND hwnd) {
    FontDialogState* s = StateOf(hwnd);
    if (!s)
        return;
    int tenths = SizeTenths(Text(hwnd, kSizeEdit));
    if (s->sample)
        DeleteObject(s->sample);
    // Cleared before the fields are tested: with an empty face or a bad size no new font is made,
    // and a stale handle would be drawn with and then deleted twice. Null makes DrawSample leave
    // the sample blank.
    s->sample = nullptr;
    if (tenths > 0 && !Text(hwnd, kFaceEdit).empty()) {
        LOGFONTA lf = Describe(hwnd, tenths);
        s->sample = CreateFontIndirectA(&lf);
    }
    InvalidateRect(GetDlgItem(hwnd, kSample), nullptr, TRUE);
}

// LB_ADDSTRING follows the list's own style: faces are sorted because their list has LBS_SORT,
// while styles keep the order given.
void FillList(HWND hwnd, int listId, const std::vector<std::string>& items) {
    HWND list = GetDlgItem(hwnd, listId);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& i : items)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(i.c_str()));
}

// A field shows `text`; its list selects the matching entry.
void SetField(HWND hwnd, int editId, int listId, const std::string& text) {
    // Used without a null test, so the state must be stored in the window and the list filled
    // before this is called.
    FontDialogState* s = StateOf(hwnd);
    s->updating = true;
    SetDlgItemTextA(hwnd, editId, text.c_str());
    HWND list = GetDlgItem(hwnd, listId);
    int i = ListIndexOf(list, text, true);
    // When the text is not listed, -1 clears the selection and the field still shows the text.
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    if (i >= 0)
        SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(i), 0);
    s->updating = false;
}

// Fills the lists first, because SetField looks each value up in them, then works out the starting
// values, and builds the sample last, once the fields, effects and colour are set.
void Init(HWND hwnd, FontDialogState& s) {
    CHOOSEFONTA& cf = *s.cf;
    FillList(hwnd, kFaceList, FaceNames());
    FillList(hwnd, kStyleList, std::vector<std::string>(std::begin(kStyles), std::end(kStyles)));
    std::vector<std::string> sizes;
    for (int size : kSizes) {
        // The limits are inclusive. A range such as 30 to 34 leaves the list empty, but a size can
        // still be typed.
        if ((cf.Flags & CF_LIMITSIZE) && (size < cf.nSizeMin || size > cf.nSizeMax))
            continue;
        sizes.push_back(std::to_string(size));
    }
    HWND sizeList = GetDlgItem(hwnd, kSizeList);
    for (const std::string& sz : sizes)
        SendMessageA(sizeList, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(sz.c_str()));
    // Without a starting font the dialog starts on the family the system font is drawn with.
    std::string face = ListedFace(GetDlgItem(hwnd, kFaceList), "MS Sans Serif");
    std::string style = "Regular";
    // Eight points, kept when no starting font is given or when its height is 0.
    int tenths = 80;
    if ((cf.Flags & CF_INITTOLOGFONTSTRUCT) && cf.lpLogFont) {
        const LOGFONTA& lf = *cf.lpLogFont;
        char name[LF_FACESIZE + 1] = {};
        // The name may fill all 32 bytes with no terminator; the extra zeroed byte ends it.
        memcpy(name, lf.lfFaceName, LF_FACESIZE);
        if (name[0])
            face = name;
        // Weights from semibold up show as bold. Describe gives back only normal or bold, so a
        // weight of 600 returns as 700.
        bool bold = lf.lfWeight >= FW_SEMIBOLD;
        style = bold && lf.lfItalic ? "Bold Italic"
                : bold              ? "Bold"
                : lf.lfItalic       ? "Italic"
                                    : "Regular";
        const int64_t dpi = platform::LogicalDpi();
        if (lf.lfHeight < 0) {
            // Reverses the sum in Describe, again rounding to the nearest: a height of -13 at 96
            // dpi gives (13 * 720 + 48) / 96 = 98 tenths.
            tenths = static_cast<int>((static_cast<int64_t>(-lf.lfHeight) * 720 + dpi / 2) / dpi);
        } else if (lf.lfHeight > 0) {
            // A cell height: the character height is the cell less its internal leading.
            HFONT f = CreateFontIndirectA(&lf);
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, f);
            TEXTMETRICA tm{};
            GetTextMetricsA(dc, &tm);
            // The old font goes back in first, as a font must not be deleted while it is selected
            // into a DC.
            SelectObject(dc, old);
            DeleteDC(dc);
            DeleteObject(f);
            tenths = static_cast<int>(
                (static_cast<int64_t>(tm.tmHeight - tm.tmInternalLeading) * 720 + dpi / 2) / dpi);
        }
        // Rounds to whole points, which takes out the loss from whole pixels: the 98 tenths of a
        // -13 height become 100, so the field shows 10 and finds its entry in the list.
        tenths = (tenths + 5) / 10 * 10;
        CheckDlgButton(hwnd, kUnderline, lf.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(hwnd, kStrikeOut, lf.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
    }
    // A style name from the caller wins over the weight and italic of the starting font. Answer
    // writes the chosen style back to the same buffer.
    if ((cf.Flags & CF_USESTYLE) && cf.lpszStyle && *cf.lpszStyle)
        style = cf.lpszStyle;
    // A starting face keeps its name, installed or not, so that OK gives it back unchanged;
    // the list selects it when it is there.
    face = ListedFace(GetDlgItem(hwnd, kFaceList), face, Mapping::No);
    SetField(hwnd, kFaceEdit, kFaceList, face);
    SetField(hwnd, kStyleEdit, kStyleList, style);
    char sizeText[16];
    if (tenths % 10)
        snprintf(sizeText, sizeof sizeText, "%d.%d", tenths / 10, tenths % 10);
    else
        snprintf(sizeText, sizeof sizeText, "%d", tenths / 10);
    SetField(hwnd, kSizeEdit, kSizeList, sizeText);
    HWND colors = GetDlgItem(hwnd, kColorCombo);
    int colorIndex = -1;
    for (const NamedColor& c : kColors) {
        int i = static_cast<int>(
            SendMessageA(colors, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.name)));
        SendMessageA(colors, CB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(c.color));
        // The mask drops the top byte of the COLORREF, leaving red, green and blue to compare.
        if (c.color == (cf.rgbColors & 0xFFFFFF) && colorIndex < 0)
            colorIndex = i;
    }
    // A colour outside the table gets its own entry, so that OK returns it instead of a near
    // match.
    if (colorIndex < 0) {
        colorIndex = static_cast<int>(
            SendMessageA(colors, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Custom")));
        SendMessageA(colors, CB_SETITEMDATA, static_cast<WPARAM>(colorIndex),
                     static_cast<LPARAM>(cf.rgbColors & 0xFFFFFF));
    }
    SendMessageA(colors, CB_SETCURSEL, static_cast<WPARAM>(colorIndex), 0);
    HWND script = GetDlgItem(hwnd, kScriptCombo);
    SendMessageA(script, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Western"));
    SendMessageA(script, CB_SETCURSEL, 0, 0);
    // Hidden check boxes keep their state and Describe still reads them, so underline and
    // strike-out from the starting font survive into the answer.
    if (!(cf.Flags & CF_EFFECTS))
        for (int id : {kEffects, kStrikeOut, kUnderline, kColorLabel, kColorCombo})
            ShowWindow(GetDlgItem(hwnd, id), SW_HIDE);
    if (!(cf.Flags & CF_SHOWHELP))
        ShowWindow(GetDlgItem(hwnd, pshHelp), SW_HIDE);
    if (!(cf.Flags & CF_APPLY))
        ShowWindow(GetDlgItem(hwnd, kApply), SW_HIDE);
    UpdateSample(hwnd);
}

// Checks face, style and size in that order and stops at the first failure, with a message and the
// focus on the field at fault. `tenths` is fit for use only when the result is true.
bool Validate(HWND hwnd, FontDialogState& s, int* tenths) {
    CHOOSEFONTA& cf = *s.cf;
    std::string face = Text(hwnd, kFaceEdit);
    const char* title = "Font";
    // Without CF_FORCEFONTEXIST any name that is not empty passes, listed or not.
    if (face.empty() || ((cf.Flags & CF_FORCEFONTEXIST) &&
                         ListIndexOf(GetDlgItem(hwnd, kFaceList), face, true) < 0)) {
        MessageBoxA(hwnd, "There is no font with that name.\nChoose a font from the list of fonts.",
                    title, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(hwnd, kFaceEdit));
        return false;
    }
    if ((cf.Flags & CF_FORCEFONTEXIST) &&
        ListIndexOf(GetDlgItem(hwnd, kStyleList), Text(hwnd, kStyleEdit), true) < 0) {
        MessageBoxA(hwnd,
                    "There is no style of this font with that name.\nChoose a style from the list "
                    "of styles.",
                    title, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(hwnd, kStyleEdit));
        return false;
    }
    *tenths = SizeTenths(Text(hwnd, kSizeEdit));
    if (*tenths <= 0) {
        MessageBoxA(hwnd, "Size must be a number.", title, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(hwnd, kSizeEdit));
        return false;
    }
    // The caller's limits are whole points and are scaled to tenths, so with a maximum of 12 a
    // size of 12.5 fails, as 125 is above 120.
    if ((cf.Flags & CF_LIMITSIZE) && (*tenths < cf.nSizeMin * 10 || *tenths > cf.nSizeMax * 10)) {
        char msg[80];
        snprintf(msg, sizeof msg, "Size must be between %d and %d points.", cf.nSizeMin,
                 cf.nSizeMax);
        MessageBoxA(hwnd, msg, title, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(hwnd, kSizeEdit));
        return false;
    }
    return true;
}

// Writes the fields into the caller's structure and expects a size that passed Validate. Apply
// uses it too, and a later Cancel does not take those values back.
void Answer(HWND hwnd, FontDialogState& s, int tenths) {
    CHOOSEFONTA& cf = *s.cf;
    LOGFONTA lf = Describe(hwnd, tenths);
    if (cf.lpLogFont)
        *cf.lpLogFont = lf;
    cf.iPointSize = tenths;
    if (cf.Flags & CF_EFFECTS)
        cf.rgbColors = CurrentColor(hwnd);
    std::string style = Text(hwnd, kStyleEdit);
    // The caller's style buffer must have room for LF_FACESIZE characters, the bound used here.
    if ((cf.Flags & CF_USESTYLE) && cf.lpszStyle)
        lstrcpynA(cf.lpszStyle, style.c_str(), LF_FACESIZE);
    WORD type = SCREEN_FONTTYPE;
    if (lf.lfWeight >= FW_BOLD)
        type |= BOLD_FONTTYPE;
    if (lf.lfItalic)
        type |= ITALIC_FONTTYPE;
    // Regular is set only when neither other style is: "Bold Italic" gives the screen, bold and
    // italic bits.
    if (lf.lfWeight < FW_BOLD && !lf.lfItalic)
        type |= REGULAR_FONTTYPE;
    cf.nFontType = type;
}

void DrawColorItem(const DRAWITEMSTRUCT& dis, HWND hwnd) {
    HDC dc = dis.hDC;
    RECT r = dis.rcItem;
    bool selected = dis.itemState & ODS_SELECTED;
    platform::ui::paint::FillSys(dc, r, selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    // An item of -1 means there is no entry to draw, so only the background is painted.
    if (dis.itemID == static_cast<UINT>(-1))
        return;
    // The swatch is 24 pixels wide. Its fill is inset by one pixel to keep the outline, and the
    // name starts 4 pixels to its right.
    RECT swatch{r.left + 2, r.top + 2, r.left + 26, r.bottom - 2};
    platform::ui::paint::Outline(dc, swatch, RGB(0, 0, 0));
    InflateRect(&swatch, -1, -1);
    platform::ui::paint::Fill(dc, swatch, static_cast<COLORREF>(dis.itemData));
    char name[32] = {};
    SendMessageA(GetDlgItem(hwnd, kColorCombo), CB_GETLBTEXT, dis.itemID,
                 reinterpret_cast<LPARAM>(name));
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
    platform::ui::paint::ScopedSelect select(dc, font);
    RECT t{r.left + 30, r.top, r.right, r.bottom};
    platform::ui::paint::Text(
        dc, name, t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
        platform::ui::paint::Color(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    if (dis.itemState & ODS_FOCUS) {
        // The focus rectangle is a pattern that depends on the DC's text and background colours,
        // so both are set just before it is drawn.
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &r);
    }
}

void DrawSample(const DRAWITEMSTRUCT& dis, HWND hwnd) {
    FontDialogState* s = StateOf(hwnd);
    HDC dc = dis.hDC;
    RECT r = dis.rcItem;
    // Painted before the font is tested, so that an invalid size or face wipes the previous
    // sample.
    platform::ui::paint::FillSys(dc, r, COLOR_BTNFACE);
    if (!s || !s->sample)
        return;
    platform::ui::paint::ScopedSelect select(dc, s->sample);
    COLORREF color = (s->cf->Flags & CF_EFFECTS) ? CurrentColor(hwnd) : RGB(0, 0, 0);
    // A large size such as 72 points is bigger than the sample control; the clip keeps it from
    // drawing over its neighbours.
    HRGN clip = CreateRectRgnIndirect(&r);
    SelectClipRgn(dc, clip);
    platform::ui::paint::Text(dc, "AaBbYyZz", r,
                              DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, color);
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
}

// Stores the state and fills the controls on WM_INITDIALOG. After that the caller's hook, if
// enabled, sees each message first, and what it leaves is handled here.
INT_PTR CALLBACK FontDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    FontDialogState* s = StateOf(hwnd);
    if (msg == WM_INITDIALOG) {
        s = reinterpret_cast<FontDialogState*>(lParam);
        // Must come before Init, whose helpers fetch the state from the window.
        SetWindowLongA(hwnd, DWL_USER, lParam);
        Init(hwnd, *s);
        // Runs after Init so that the hook finds the controls filled and can change them. It
        // receives the caller's structure as lParam, and its result is ignored for this message.
        if (s->cf->Flags & CF_ENABLEHOOK)
            platform::ui::CallHook(s->cf->lpfnHook, hwnd, msg, wParam,
                                   reinterpret_cast<LPARAM>(s->cf));
        return TRUE;
    }
    // Messages sent while the dialog is still being created find no state and are left to the
    // default handling.
    if (!s)
        return FALSE;
    // A nonzero result claims the message, so a hook can also take over OK, Cancel or the drawing.
    if ((s->cf->Flags & CF_ENABLEHOOK) &&
        platform::ui::CallHook(s->cf->lpfnHook, hwnd, msg, wParam, lParam))
        return TRUE;
    switch (msg) {
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
        mis->itemHeight = static_cast<UINT>(platform::ui::paint::FontHeight(font) + 2);
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (dis->CtlID == kColorCombo)
            DrawColorItem(*dis, hwnd);
        else if (dis->CtlID == kSample)
            DrawSample(*dis, hwnd);
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        int code = HIWORD(wParam);
        auto pairOf = [](int listId) {
            return listId == kFaceList ? kFaceEdit : listId == kStyleList ? kStyleEdit : kSizeEdit;
        };
        switch (id) {
        case kFaceList:
        case kStyleList:
        case kSizeList:
            if (code == LBN_SELCHANGE && !s->updating) {
                HWND list = GetDlgItem(hwnd, id);
                int sel = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
                char text[64] = {};
                if (sel >= 0)
                    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(sel),
                                 reinterpret_cast<LPARAM>(text));
                // The flag keeps the edit's EN_CHANGE from running the typing branch; the sample
                // is then rebuilt once, below.
                s->updating = true;
                SetDlgItemTextA(hwnd, pairOf(id), text);
                s->updating = false;
                UpdateSample(hwnd);
            } else if (code == LBN_DBLCLK) {
                // A double click takes the same path as the OK button, validation included.
                SendMessageA(hwnd, WM_COMMAND, IDOK, 0);
            }
            return TRUE;
        case kFaceEdit:
        case kStyleEdit:
        case kSizeEdit:
            if (code == EN_CHANGE && !s->updating) {
                // Typing selects the first entry that starts with the text.
                int listId = id == kFaceEdit    ? kFaceList
                             : id == kStyleEdit ? kStyleList
                                                : kSizeList;
                HWND list = GetDlgItem(hwnd, listId);
                std::string text = Text(hwnd, id);
                // An empty prefix would match the first entry, so empty text clears the selection
                // instead. Only the list moves, and the typed text stays: "1" selects 10 but the
                // field still says "1".
                int i = text.empty() ? -1 : ListIndexOf(list, text, false);
                s->updating = true;
                SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
                s->updating = false;
                UpdateSample(hwnd);
            }
            return TRUE;
        case kStrikeOut:
        case kUnderline:
            // The boxes toggle themselves before they notify, so Describe already reads the new
            // state.
            UpdateSample(hwnd);
            return TRUE;
        case kColorCombo:
            if (code == CBN_SELCHANGE)
                UpdateSample(hwnd);
            return TRUE;
        case IDOK: {
            int tenths = 0;
            // The dialog stays open after a failed check so that the user can correct the field.
            if (!Validate(hwnd, *s, &tenths))
                return TRUE;
            // The answer is read from the controls, so it has to be written before the dialog
            // ends.
            Answer(hwnd, *s, tenths);
            platform::ui::SetCommDlgError(0);
            EndDialog(hwnd, IDOK);
            return TRUE;
        }
        case kApply: {
            int tenths = 0;
            if (Validate(hwnd, *s, &tenths))
                Answer(hwnd, *s, tenths);
            return TRUE;
        }
        case IDCANCEL:
            // An error code of 0 lets the caller tell a cancel from a failure.
            platform::ui::SetCommDlgError(0);
            EndDialog(hwnd, IDCANCEL);
            return TRUE;
        case pshHelp:
            platform::ui::SendCommonHelp(hwnd, s->cf->hwndOwner, reinterpret_cast<LPARAM>(s->cf));
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

} // namespace

// Checks the caller's structure, then runs the dialog with a state object on the stack. The
// results come back in `cf`, and a refused call sets an error code and opens no dialog.
BOOL ChooseFontA(LPCHOOSEFONTA cf) {
    platform::ui::SetCommDlgError(0);
    if (!cf || cf->lStructSize < sizeof(CHOOSEFONTA)) {
        platform::ui::SetCommDlgError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    // With the limits reversed no size could pass Validate, so the call is refused at the start.
    if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin) {
        platform::ui::SetCommDlgError(CFERR_MAXLESSTHANMIN);
        return FALSE;
    }
    // Must outlive the dialog, as the window keeps a pointer to it. Its destructor frees the last
    // sample font on return.
    FontDialogState state;
    state.cf = cf;
    // Order matters: a label's underlined letter moves the focus to the control after it, so each
    // label stands right before its field. Only the face list is sorted; a sorted size list would
    // put 10 before 8.
    static const DialogItemTemplate kItems[] = {
        dlg::LText("&Font:", -1, 6, 3, 94, 9),
        dlg::EditText(kFaceEdit, 6, 13, 94, 12, ES_AUTOHSCROLL),
        dlg::ListBox(kFaceList, 6, 25, 94, 56, LBS_SORT | WS_VSCROLL | LBS_NOINTEGRALHEIGHT),
        dlg::LText("Font st&yle:", -1, 108, 3, 74, 9),
        dlg::EditText(kStyleEdit, 108, 13, 74, 12, ES_AUTOHSCROLL),
        dlg::ListBox(kStyleList, 108, 25, 74, 56, WS_VSCROLL | LBS_NOINTEGRALHEIGHT),
        dlg::LText("&Size:", -1, 190, 3, 36, 9),
        dlg::EditText(kSizeEdit, 190, 13, 36, 12, ES_AUTOHSCROLL),
        dlg::ListBox(kSizeList, 190, 25, 36, 56, WS_VSCROLL | LBS_NOINTEGRALHEIGHT),
        dlg::DefPushButton("OK", IDOK, 232, 13, 45, 14),
        dlg::PushButton("Cancel", IDCANCEL, 232, 30, 45, 14),
        dlg::PushButton("&Apply", kApply, 232, 47, 45, 14),
        dlg::PushButton("&Help", pshHelp, 232, 64, 45, 14),
        dlg::GroupBox("Effects", kEffects, 6, 86, 86, 66),
        dlg::AutoCheckBox("Stri&keout", kStrikeOut, 12, 98, 49, 10),
        dlg::AutoCheckBox("&Underline", kUnderline, 12, 112, 51, 10),
        dlg::LText("&Color:", kColorLabel, 12, 125, 30, 9),
        dlg::ComboBox(kColorCombo, 12, 135, 74, 100,
                      CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL),
        dlg::GroupBox("Sample", kSampleGroup, 98, 86, 179, 44),
        dlg::Control("", kSample, "static", SS_OWNERDRAW | WS_VISIBLE, 104, 97, 167, 28),
        dlg::LText("Sc&ript:", kScriptLabel, 98, 132, 40, 9),
        dlg::ComboBox(kScriptCombo, 98, 141, 179, 30, CBS_DROPDOWNLIST | WS_VSCROLL),
    };
    return platform::ui::RunCommonDialog(
        "Font", 283, 158, kItems, static_cast<int>(std::size(kItems)), DS_CENTER, cf->hwndOwner,
        FontDialogProc, reinterpret_cast<LPARAM>(&state));
}
