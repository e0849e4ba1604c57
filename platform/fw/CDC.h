// CDC: the framework's device-context object. It holds one DC handle (m_hDC) and wraps the
// drawing calls on it. A DC the object made or was given with Attach is deleted with DeleteDC
// when the object is destroyed; Detach hands it back instead. Window and paint DCs are not
// made through this class here: they belong to GetDC/ReleaseDC and BeginPaint/EndPaint.
#pragma once

#include "platform/Win.h"

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    // ---- Making and releasing ----
    // Takes `hdc` into the object; FALSE for a null handle or when the object holds one already.
    BOOL Attach(HDC hdc);
    HDC Detach();
    // Deletes the DC held (DeleteDC); FALSE when there is none.
    BOOL DeleteDC();
    // A DC for a device (CreateDCA); FALSE when it cannot be made or the object holds one.
    BOOL CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode);
    // A memory DC compatible with `dc` (or the screen when null).
    BOOL CreateCompatibleDC(CDC* dc);

    // ---- Printing ----
    int StartDoc(LPCSTR docName);
    int StartDoc(const DOCINFOA* info) { return ::StartDocA(m_hDC, info); }
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }
    int EndDoc() { return ::EndDoc(m_hDC); }
    int AbortDoc() { return ::AbortDoc(m_hDC); }

    // ---- Drawing ----
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    HGDIOBJ SelectStockObject(int index) { return ::SelectObject(m_hDC, ::GetStockObject(index)); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    BOOL TextOut(int x, int y, LPCSTR text, int length) {
        return ::TextOutA(m_hDC, x, y, text, length);
    }
    int DrawText(LPCSTR text, int length, LPRECT rect, UINT format) {
        return ::DrawTextA(m_hDC, text, length, rect, format);
    }
    void FillRect(const RECT* rect, HBRUSH brush) { ::FillRect(m_hDC, rect, brush); }
    BOOL Rectangle(int left, int top, int right, int bottom) {
        return ::Rectangle(m_hDC, left, top, right, bottom);
    }
    BOOL MoveTo(int x, int y) { return ::MoveToEx(m_hDC, x, y, nullptr); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, rop);
    }
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                    int srcHeight, DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY,
                            srcWidth, srcHeight, rop);
    }
    BOOL GetTextMetrics(LPTEXTMETRICA metrics) const { return ::GetTextMetricsA(m_hDC, metrics); }
};
