// The graphics calls: device contexts, GDI objects (bitmaps, brushes, pens, fonts, palettes,
// regions, icons), drawing, blits, text, device-independent bitmaps, and PNG export.
//
// Every call has its documented meaning and failure value (null handle, FALSE, 0, CLR_INVALID,
// GDI_ERROR); none throws. Handles are generation-checked table entries, never pointers: a
// deleted object's handle, or a handle of another kind, simply fails.
//
// Pixels are 32-bit everywhere (0x00RRGGBB surfaces), so palettes are kept and returned but need
// no mapping, and every colour bitmap has 32 bits per pixel. Monochrome bitmaps (CreateBitmap
// with 1 bit per pixel, and what CreateCompatibleBitmap makes for a DC holding one) keep only
// black and white and follow the documented conversions when blitted to or from colour.
//
// Deliberate differences in shape:
// - CreateDIBitmap takes the size of the packed bitmap block as a last argument and never reads
//   outside it (see there).
// - Text is bytes drawn as UTF-8; a byte that does not start a valid UTF-8 sequence is drawn as
//   its Windows-1252 character.
#pragma once

#include <cstddef>

#include "platform/core/WinConst.h"
#include "platform/core/WinTypes.h"

// ---- Structures ------------------------------------------------------------------------------
#define LF_FACESIZE 32

struct LOGFONTA {
    LONG lfHeight; // < 0: character (em) height; > 0: cell height; 0: default size
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTA* LPLOGFONTA;

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRICA* LPTEXTMETRICA;

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct RGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
};

struct BITMAPCOREHEADER {
    DWORD bcSize; // 12
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};

struct BITMAPINFOHEADER {
    DWORD biSize; // 40, or more for the later versions of the header
    LONG biWidth;
    LONG biHeight; // > 0: bottom-up rows; < 0: top-down rows
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
typedef BITMAPINFO* LPBITMAPINFO;

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType; // "BM"
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion; // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
typedef LOGPALETTE* LPLOGPALETTE;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase; // nonzero: the background is still to be erased by the application
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

// ---- Constants -------------------------------------------------------------------------------
// Ternary raster operations.
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// Binary raster operations (SetROP2), applied to pens and to the brush of filled shapes.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// Object types (GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// Font weights.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_ULTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_DEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_ULTRABOLD 800
#define FW_HEAVY 900
#define FW_BLACK 900

// Character sets.
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define MAC_CHARSET 77
#define SHIFTJIS_CHARSET 128
#define HANGEUL_CHARSET 129
#define HANGUL_CHARSET 129
#define JOHAB_CHARSET 130
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define VIETNAMESE_CHARSET 163
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define OEM_CHARSET 255

// Output precision, clipping precision, quality, pitch and family.
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8

#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define CLIP_MASK 0xf
#define CLIP_LH_ANGLES (1 << 4)
#define CLIP_TT_ALWAYS (2 << 4)
#define CLIP_EMBEDDED (8 << 4)

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2

#define FF_DONTCARE (0 << 4)
#define FF_ROMAN (1 << 4)
#define FF_SWISS (2 << 4)
#define FF_MODERN (3 << 4)
#define FF_SCRIPT (4 << 4)
#define FF_DECORATIVE (5 << 4)

// tmPitchAndFamily bits (TMPF_FIXED_PITCH set means a variable-pitch font, as documented).
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// Mapping modes.
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Text alignment (SetTextAlign).
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

// ExtTextOutA options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// DrawTextA formats.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000

// Device-independent bitmaps.
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_BITFIELDS 3L
#define BI_JPEG 4L
#define BI_PNG 5L
#define CBM_INIT 0x04L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

// Pens and brushes.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_STYLE_MASK 0x0000000F

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3

// Regions.
#ifndef ERROR
#define ERROR 0
#endif
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// Stretching modes (nearest neighbour in every mode).
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// Palette entry flags and colour-reference forms.
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))

// GetDeviceCaps.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define RC_BITBLT 0x0001
#define RC_BITMAP64 0x0008
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

#define GDI_ERROR (0xFFFFFFFFL)
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)
#define CLR_INVALID 0xFFFFFFFF

// Icons that LoadIconA gives with a null instance (the ones WinConst.h lacks).
#ifndef IDI_HAND
#define IDI_HAND MAKEINTRESOURCEA(32513)
#endif
#ifndef IDI_QUESTION
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#endif
#ifndef IDI_ASTERISK
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#endif
#ifndef IDI_WINLOGO
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#endif
#ifndef IDI_ERROR
#define IDI_ERROR IDI_HAND
#endif
#ifndef IDI_WARNING
#define IDI_WARNING IDI_EXCLAMATION
#endif
#ifndef IDI_INFORMATION
#define IDI_INFORMATION IDI_ASTERISK
#endif

// ---- Device contexts -------------------------------------------------------------------------
// GetDC draws in the client area (GetWindowDC: the whole window), clipped to what of it is
// visible; a null window gives the screen. Release with ReleaseDC. Each call gives a fresh DC in
// the default state.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
// BeginPaint takes the window's update region (the DC is clipped to it; rcPaint is its bounding
// box) and, when the region was invalidated with erasing, sends WM_ERASEBKGND with the DC;
// fErase is nonzero when that message left the background unerased (returned 0).
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A memory DC compatible with `hdc` (or the screen). It starts holding the stock 1 x 1
// monochrome bitmap.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HWND WindowFromDC(HDC hdc);
int SaveDC(HDC hdc);                // the new saved level, 0 on failure
BOOL RestoreDC(HDC hdc, int saved); // a level, or negative for relative to the latest
int GetDeviceCaps(HDC hdc, int index);

// Coordinates. MM_TEXT maps one logical unit to one pixel; the metric and English modes use
// 96 pixels per inch with y growing upwards; MM_ISOTROPIC/MM_ANISOTROPIC use the extents.
int GetMapMode(HDC hdc);
int SetMapMode(HDC hdc, int mode); // previous mode, 0 on failure
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin);
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE previous);
BOOL GetWindowExtEx(HDC hdc, LPSIZE extent);
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE previous);
BOOL GetViewportExtEx(HDC hdc, LPSIZE extent);
BOOL DPtoLP(HDC hdc, LPPOINT points, int count);
BOOL LPtoDP(HDC hdc, LPPOINT points, int count);

// Clipping. Rectangles are logical; results follow the region-type values (ERROR, NULLREGION,
// SIMPLEREGION, COMPLEXREGION).
int GetClipBox(HDC hdc, LPRECT rect);
BOOL RectVisible(HDC hdc, const RECT* rect);
BOOL PtVisible(HDC hdc, int x, int y);
int SelectClipRgn(HDC hdc, HRGN region); // null region: no clip beyond the visible area
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);

// ---- Objects ---------------------------------------------------------------------------------
HGDIOBJ GetStockObject(int index);
// Returns the previous object of that kind; for a region, the region type. Null on failure
// (including a bitmap already selected into another DC, or a bitmap into a non-memory DC).
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
// FALSE for an invalid handle or an object selected into a DC; stock objects stay and give TRUE.
BOOL DeleteObject(HGDIOBJ object);
// Bitmaps (BITMAP), fonts (LOGFONTA), pens (LOGPEN), brushes (LOGBRUSH), palettes (WORD entry
// count). A null buffer asks for the size.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// 1 (monochrome, rows padded to 16 bits), 24 or 32 bits per pixel; other depths fail.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// The safe form of the documented call: `info` (with CBM_INIT) is a packed bitmap block of
// `blockSize` bytes: header, colour table, then pixel data. `header` and `bits` must point into
// that block; nothing outside it is read. Without CBM_INIT the block starts at `header`.
// Headers of 12 and 40+ bytes; 1, 4, 8, 16, 24, 32 bits; BI_RGB, BI_BITFIELDS, BI_RLE8, BI_RLE4;
// bottom-up and top-down rows. A malformed or truncated block gives null.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage, size_t blockSize);
// A bitmap resource (RT_BITMAP: a packed DIB). The caller deletes it.
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, LPVOID bits); // 32-bit rows, top-down

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap); // the bitmap is copied
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);

HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC hdc); // 0: a 32-bit device maps nothing
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, LPRECT rect);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);

// ---- Attributes ------------------------------------------------------------------------------
COLORREF SetTextColor(HDC hdc, COLORREF color); // previous, CLR_INVALID on failure
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode); // previous, 0 on failure
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align); // previous, GDI_ERROR on failure
UINT GetTextAlign(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous);

// ---- Drawing ---------------------------------------------------------------------------------
// Rectangles exclude their right and bottom edges. A brush may be (HBRUSH)(COLOR_xxx + 1).
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
void DrawFocusRect(HDC hdc, const RECT* rect);
// Outline with the pen, inside filled with the brush. With a null pen the filled area is one
// pixel smaller on the right and bottom.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT point);
// Draws from the current position up to, not including, (x, y) with a one-pixel pen; wider pens
// draw with round ends. The current position becomes (x, y).
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color); // the colour set, or CLR_INVALID
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y); // CLR_INVALID outside the clip area
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
// Nearest neighbour. When the signs of the source and destination extents differ the image is
// mirrored; the destination rectangle is normalised first, so (x + w, y, -w, h) covers exactly
// the columns x to x + w - 1, as (x, y, w, h) does.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop);

// ---- Text ------------------------------------------------------------------------------------
// Face names map to installed fonts: "MS Sans Serif", "System" and an empty name with a Swiss
// or default family to the system sans-serif font; "Arial" and "Helvetica" to Liberation Sans;
// "Times New Roman" and an empty name with the Roman family to Liberation Serif; "Courier New",
// "Courier" and fixed-pitch requests to Liberation Mono. Other names go through fontconfig.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HFONT CreateFontIndirectA(const LOGFONTA* font);
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length);
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                 const INT* dx);
// Returns the height of the text drawn (or measured with DT_CALCRECT, which then sets the
// rectangle's right and bottom to bound the text). A length of -1 means NUL-terminated.
int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format);
BOOL GetTextExtentPointA(HDC hdc, LPCSTR text, int length, LPSIZE size);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size);
BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics);
int GetTextFaceA(HDC hdc, int size, LPSTR name);
BOOL GetCharWidthA(HDC hdc, UINT first, UINT last, INT* widths);
// LOWORD: average character width, HIWORD: height, of the system font.
LONG GetDialogBaseUnits();

// ---- Printing --------------------------------------------------------------------------------
#define CCHDEVICENAME 32
#define CCHFORMNAME 32
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_PRINTQUALITY 0x00000400L
#define DM_YRESOLUTION 0x00002000L
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define SP_ERROR (-1)

// The printer fields of a device mode (paper lengths and widths in tenths of a millimetre,
// resolutions in dots per inch); dmFields says which are given.
struct DEVMODEA {
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};

struct DOCINFOA {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput; // a file for the document, in place of the DC's port
    LPCSTR lpszDatatype;
    DWORD fwType;
};

// A device context for a device. Two drivers exist (names case-blind): "DISPLAY", the screen,
// and "PNG", a page printer: `device` names it (any name), `port` is the PNG file its pages are
// written to (DOCINFOA's lpszOutput can name another), and `mode` gives the paper and the
// resolution (A4 portrait at 96 dots per inch without one). Any other driver gives null.
// Release the DC with DeleteDC.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode);
// The document calls of a page printer DC. StartDocA answers a job number above 0; StartPage
// gives a white page; EndPage writes it (the first page to the document's file, the following
// ones to "name-2.png", "name-3.png", ...); EndDoc ends the document and AbortDoc drops it. Each
// answers SP_ERROR out of order, on another kind of DC, or when the page cannot be written.
int StartDocA(HDC hdc, const DOCINFOA* info);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);

// ---- Font enumeration ------------------------------------------------------------------------
#define LF_FULLFACESIZE 64
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004
#define NTM_ITALIC 0x00000001
#define NTM_BOLD 0x00000020
#define NTM_REGULAR 0x00000040

struct ENUMLOGFONTA {
    LOGFONTA elfLogFont;
    BYTE elfFullName[LF_FULLFACESIZE];
    BYTE elfStyle[LF_FACESIZE];
};

struct NEWTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};

// The callback gets an ENUMLOGFONTA and a NEWTEXTMETRICA (through the first two pointers), the
// font type and the caller's value; it returns 0 to stop the enumeration.
typedef int(CALLBACK* FONTENUMPROCA)(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM);

// Enumerates the scalable font families installed (every one is TRUETYPE_FONTTYPE): with a null
// family, one regular face of each family; with a family name (case-blind), each face of that
// family, its style name in elfStyle. The families are those fontconfig lists, by their own
// names (no "Arial" unless a font of that name is installed). The LOGFONTA can be given to
// CreateFontIndirectA as it is (lfHeight 0, the default size). Of the metrics only the weight,
// slant, pitch, family and character set are filled; ask GetTextMetricsA of a font made from
// the LOGFONTA for sizes. Returns the callback's last answer, or 0 when nothing matched.
int EnumFontFamiliesA(HDC hdc, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam);

// ---- Icons -----------------------------------------------------------------------------------
// Icon resources are of type RT_GROUP_ICON and hold the bytes of an .ICO file (an icon
// directory followed by its images; each image a packed DIB whose height counts the colour
// image and the AND mask, 1, 4, 8, 24 or 32 bits, 32-bit images with alpha). The image closest
// to 32 x 32 is used. A record whose data starts directly with a DIB header is one such image.
// With a null instance the system icons IDI_APPLICATION, IDI_HAND, IDI_QUESTION,
// IDI_EXCLAMATION, IDI_ASTERISK and IDI_WINLOGO are given. Loaded icons are shared and need
// no DestroyIcon.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon); // transparent parts keep what was there
BOOL DestroyIcon(HICON icon);

// ---- Platform extras -------------------------------------------------------------------------
namespace platform::gdi {

// Live GDI objects and device contexts, stock and shared objects excluded (leak tests).
size_t LiveObjectCount();

// PNG export: a bitmap, a window (client = false: the whole window rectangle) as the screen
// shows it, or the whole screen. Returns false when the object is invalid or the file cannot
// be written.
bool SaveBitmapPng(HBITMAP bitmap, const char* path);
bool SaveWindowPng(HWND hwnd, const char* path, bool client = false);
bool SaveScreenPng(const char* path);

} // namespace platform::gdi
