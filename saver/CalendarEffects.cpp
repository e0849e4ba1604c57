/*
 * Composes each calendar view as one still image. Draw places the picture, builds the whole window
 * in an off-screen frame, has the view's DrawMonths add the month boxes and copies the result in
 * one blit. A view supplies only dates and rectangles; MonthRect derives the rectangles from the
 * picture's place, so that must be settled first. DrawMonth, shared by the views, renders a box in
 * its own bitmap from origin 0, 0 and then copies it to its rectangle. No date or layout is kept
 * between frames.
 */
#include "saver/CalendarEffects.h"

#include "caltime/RelTime.h"
#include "drawing/ClientVisibility.h"
#include "drawing/DrawGuards.h"
#include "drawing/SysColorCache.h"

namespace {

constexpr int kGrid = 7;         // 7 x 7 cells: the heading row and six rows of days
constexpr int kMargin = 4;       // between the picture, the boxes and the window's edges
constexpr int kFormatRoom = 255; // characters of a formatted heading

// The picture's place in the month and three-month views: centred in the upper half when it
// fits there, else 1 pixel below the top.
POINT UpperHalfPlace(SIZE client, SIZE picture) {
    // In a 1024 x 768 client a 400 x 300 picture lands at x = 312, y = (384 - 300) / 2 = 42; one
    // 400 high stays at y = 1. A picture wider than the client gets a negative x and is cut off
    // evenly on both sides.
    POINT place{(client.cx - picture.cx) / 2, 1};
    if (picture.cy < client.cy / 2)
        place.y = (client.cy / 2 - picture.cy) / 2;
    return place;
}

RelTime OneMonth() {
    RelTime month;
    month.FromUnits(TU_MONTH, 1);
    return month;
}

void DrawHeading(HDC box, const CalTime& month, int width, int cellHeight) {
    char text[kFormatRoom + 1];
    // Month and year share this one rectangle, aligned to opposite sides. DT_NOCLIP lets text
    // taller than the row show in full instead of being cut.
    RECT heading{2, 2, width - 2, cellHeight + 2};
    if (month.Format(text, kFormatRoom, "%lM") > 0)
        DrawTextA(box, text, -1, &heading, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    if (month.Format(text, kFormatRoom, "%ly") > 0)
        DrawTextA(box, text, -1, &heading, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
}

} // namespace

// ---- The common frame ----------------------------------------------------------------------

void CalendarEffect::Start() {
    SaverEffect::Start();
    LoadPicture();
}

CalTime CalendarEffect::CurrentMonthDate() {
    return CalTime(0);
}

void CalendarEffect::Draw(HDC dc, bool) {
    if (!m_pPicture || !IsClientVisible(m_hWnd))
        return;
    const SIZE client = ClientSize();
    const PictureSize size = ScaledPictureSize();
    const SIZE pictureSize{size.width, size.height};
    const POINT place = m_pictureInMiddle
                            ? POINT{(client.cx - size.width) / 2, (client.cy - size.height) / 2}
                            : UpperHalfPlace(client, pictureSize);
    OffscreenFrame frame(dc, client.cx, client.cy);
    if (!frame.Ok())
        return;
    FillBackground(frame.Dc());
    DrawPicture(frame.Dc(), place.x, place.y, size);
    // The boxes come after the picture, so where the two overlap the box is what shows.
    DrawMonths(frame.Dc(), client, place, pictureSize);
    BitBlt(dc, 0, 0, client.cx, client.cy, frame.Dc(), 0, 0, SRCCOPY);
}

// ---- The month box -------------------------------------------------------------------------

void CalendarEffect::DrawMonth(HDC target, const RECT& rect, const CalTime& month) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Whole-pixel cells: a box 200 wide has cells of 28, and the 4 pixels left over widen the last
    // column.
    const int cellWidth = width / kGrid;
    const int cellHeight = height / kGrid;

    // Cells are numbered from 1 in reading order over the six day rows; the first of the month
    // falls into cell `first` (its weekday, Sunday first, plus 1).
    const CalTime firstDay(0, 0, 0, 1, month.month, month.year);
    const int first = firstDay.DayOfWeek() + 1;
    // Six day rows are needed for the worst case: 31 days starting on a Saturday give first = 7
    // and last = 37, which reaches into the sixth row (cells 36 to 42).
    const int last = first + month.DaysInMonth(CT_CURRENT, CT_CURRENT) - 1;
    const CalTime today;
    // Day of year and year together tell today from the same day number in another month. With
    // first = 7, the 15th is cell 21. The loop below numbers cells from 1, so 0 highlights
    // nothing.
    const int todayCell = month.DayOfYear() == today.DayOfYear() && month.year == today.year
                              ? month.day + first - 1
                              : 0;

    OffscreenFrame box(target, width, height);
    if (!box.Ok())
        return;
    HDC dc = box.Dc();
    {
        // The brush is declared before the selections, so it is destroyed after them and is no
        // longer selected when it goes.
        SolidBrush face(GetCachedSysColor(COLOR_BTNFACE));
        ScopedSelect pen(dc, GetStockObject(WHITE_PEN));
        ScopedSelect brush(dc, face.Get());
        Rectangle(dc, 0, 0, width, height);
    }
    ScopedSelect blackPen(dc, GetStockObject(BLACK_PEN));
    for (int k = 1; k < kGrid; ++k) {
        // The column lines start below the heading row, leaving it undivided. LineTo leaves out
        // its end point, so the line stops just short of the white outline at height - 1.
        MoveToEx(dc, k * cellWidth + 1, cellHeight + 1, nullptr);
        LineTo(dc, k * cellWidth + 1, height - 1);
    }
    for (int k = 1; k < kGrid; ++k) {
        MoveToEx(dc, 1, k * cellHeight + 1, nullptr);
        LineTo(dc, width - 1, k * cellHeight + 1);
    }

    // A positive height asks GDI for a character cell of that size: cells 40 high give 30. Below 2
    // pixels the result is 0, for which GDI takes its default height.
    HFONT font = CreateFontA(cellHeight * 3 / 4, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                             ANSI_CHARSET, OUT_STROKE_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                             FF_ROMAN | VARIABLE_PITCH, "Times New Roman");
    {
        ScopedSelect selectFont(dc, font);
        SetBkMode(dc, TRANSPARENT);
        DrawHeading(dc, month, width, cellHeight);

        int x = 0;
        int rowTop = 0;
        // The blank cells before the first are counted too, since they must move x and rowTop on
        // to where day 1 belongs.
        for (int n = 1; n <= last; ++n) {
            if (n >= first) {
                // The grid lines lie at x + 1 and x + cellWidth + 1. The cell starts just after
                // the one and ends just before the other, so today's fill leaves the lines
                // standing; the same holds vertically, one row down for the heading.
                RECT cell{x + 2, rowTop + cellHeight + 2, x + cellWidth + 1,
                          rowTop + 2 * cellHeight + 1};
                if (n == todayCell)
                    FillSolid(dc, cell, kTodayColor);
                char number[16];
                wsprintfA(number, "%d", n - first + 1);
                DrawTextA(dc, number, -1, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
            }
            x += cellWidth;
            // With a width of 200 and cells of 28, x is 168 after six cells, not above 172, and
            // 196 after seven, which starts the next row.
            if (x > width - cellWidth) {
                x = 0;
                rowTop += cellHeight;
            }
        }
    }
    if (font)
        DeleteObject(font);

    POINT origin{rect.left, rect.top};
    // The rectangle's corner is taken in device units, while BitBlt expects logical ones; under
    // the default mapping this changes nothing.
    DPtoLP(target, &origin, 1);
    BitBlt(target, origin.x, origin.y, width, height, dc, 0, 0, SRCCOPY);
}

// ---- The three views -----------------------------------------------------------------------

RECT MonthCalendarEffect::MonthRect(SIZE client, POINT picture, SIZE pictureSize) {
    // For a 1024 x 768 client and a 300 high picture at y = 42 this gives left 256, top 346, right
    // 768 and bottom 764.
    return RECT{client.cx / 4, picture.y + pictureSize.cy + kMargin, (client.cx / 4) * 3,
                client.cy - kMargin};
}

void MonthCalendarEffect::DrawMonths(HDC frame, SIZE client, POINT picture, SIZE pictureSize) {
    DrawMonth(frame, MonthRect(client, picture, pictureSize), CurrentMonthDate());
}

RECT ThreeMonthCalendarEffect::MonthRect(int index, SIZE client, POINT picture, SIZE pictureSize) {
    const int top = picture.y + pictureSize.cy + kMargin;
    const int bottom = client.cy - kMargin;
    // A client 1024 wide has thirds of 341: the boxes span 4 to 337, 345 to 678 and 686 to 1020.
    // The last one is measured from the client's edge and so takes up the rounding remainder.
    const int third = client.cx / 3;
    switch (index) {
    case 0:
        return RECT{kMargin, top, third - kMargin, bottom};
    case 1:
        return RECT{third + kMargin, top, third * 2 - kMargin, bottom};
    default:
        return RECT{third * 2 + kMargin, top, client.cx - kMargin, bottom};
    }
}

void ThreeMonthCalendarEffect::DrawMonths(HDC frame, SIZE client, POINT picture, SIZE pictureSize) {
    const CalTime now = CurrentMonthDate();
    // Add and Subtract change the object they are called on, so each neighbour starts as a copy
    // and `now` stays intact for the middle box.
    CalTime previous = now;
    previous.Subtract(OneMonth());
    CalTime next = now;
    next.Add(OneMonth());
    DrawMonth(frame, MonthRect(0, client, picture, pictureSize), previous);
    DrawMonth(frame, MonthRect(1, client, picture, pictureSize), now);
    DrawMonth(frame, MonthRect(2, client, picture, pictureSize), next);
}

RECT YearCalendarEffect::MonthRect(int month, SIZE client, POINT picture, SIZE pictureSize) {
    // January to April fill row 0, May and June the outer cells of row 1, July and August
    // those of row 2, September to December row 3; the four middle cells are the picture's.
    static constexpr int kRow[12] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 3};
    static constexpr int kColumn[12] = {0, 1, 2, 3, 0, 3, 0, 3, 0, 1, 2, 3};
    const int row = kRow[month - 1];
    const int column = kColumn[month - 1];
    const int cw = client.cx;
    const int ch = client.cy;
    RECT cell{cw * column / 4, ch * row / 4, cw * column / 4 + cw / 4, ch * row / 4 + ch / 4};

    const int px = picture.x;
    const int py = picture.y;
    const int w = pictureSize.cx;
    const int h = pictureSize.cy;
    if (row == 0) {
        // The top is 0 in this row, so the bottom becomes py, the picture's upper edge. In an 800
        // x 600 client with a 500 x 400 picture at 150, 100 it moves from 150 to 100.
        if (py < cell.bottom)
            cell.bottom = py + cell.top;
    } else if (row == 3) {
        if (py + h > cell.top) {
            cell.top = py + h;
            cell.bottom = ch;
        }
    } else {
        if (column == 0) {
            if (px < cell.right)
                cell.right = px;
        } else if (px + w > cell.left) {
            cell.left = px + w;
            cell.right = cw;
        }
        // The side cells share the picture's height between them. In the 800 x 600 example row 1
        // runs from 100 to 300, and row 2, starting at 300, is stretched from 450 to 500, where
        // the picture ends.
        if (row == 1 && py < cell.top)
            cell.top = py;
        if (cell.top + h / 2 > cell.bottom)
            cell.bottom = cell.top + h / 2;
    }
    return cell;
}

void YearCalendarEffect::DrawMonths(HDC frame, SIZE client, POINT picture, SIZE pictureSize) {
    for (int month = 1; month <= 12; ++month) {
        const CalTime date(0, 0, 0, CT_CURRENT, month, CT_CURRENT);
        DrawMonth(frame, MonthRect(month, client, picture, pictureSize), date);
    }
}
