// Small owners of drawing resources, so that every way out of a drawing routine gives back
// what it took, in the right order:
//
//   MemoryDC     a memory device context compatible with a target, with the target's mapping
//                mode; deleted at the end.
//   ScopedSelect an object selected into a device context; the previous one is selected back.
//   SolidBrush   a solid brush of one colour; deleted at the end.
//   PooledBitmap a bitmap taken from the ScratchBitmapPool; given back at the end.
//   OffscreenFrame a MemoryDC holding a PooledBitmap of a given size: the place where a frame
//                is built before it is copied to the window in one blit. At the end the bitmap
//                is deselected, given back to the pool, and the context deleted.
#pragma once

#include "drawing/ScratchBitmapPool.h"
#include "platform/Win.h"

class MemoryDC {
public:
    explicit MemoryDC(HDC target) : m_dc(CreateCompatibleDC(target)) {
        if (m_dc && target)
            SetMapMode(m_dc, GetMapMode(target));
    }
    ~MemoryDC() {
        if (m_dc)
            DeleteDC(m_dc);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    bool Ok() const { return m_dc != nullptr; }
    HDC Get() const { return m_dc; }
    // Hands the context over to the caller, who deletes it.
    HDC Take() {
        HDC dc = m_dc;
        m_dc = nullptr;
        return dc;
    }

private:
    HDC m_dc;
};

class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object)
        : m_dc(dc), m_previous(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~ScopedSelect() {
        if (m_previous)
            SelectObject(m_dc, m_previous);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

    bool Ok() const { return m_previous != nullptr; }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

class SolidBrush {
public:
    explicit SolidBrush(COLORREF color) : m_brush(CreateSolidBrush(color)) {}
    ~SolidBrush() {
        if (m_brush)
            DeleteObject(m_brush);
    }
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;

    HBRUSH Get() const { return m_brush; }

private:
    HBRUSH m_brush;
};

// Fills `rect` of `dc` with a solid brush of `color`.
inline void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    SolidBrush brush(color);
    if (brush.Get())
        FillRect(dc, &rect, brush.Get());
}

class PooledBitmap {
public:
    PooledBitmap(int width, int height)
        : m_bitmap(ScratchBitmapPool::Instance().Acquire(width, height)) {}
    ~PooledBitmap() {
        if (m_bitmap)
            ScratchBitmapPool::Instance().Release(m_bitmap);
    }
    PooledBitmap(const PooledBitmap&) = delete;
    PooledBitmap& operator=(const PooledBitmap&) = delete;

    bool Ok() const { return m_bitmap != nullptr; }
    HBITMAP Get() const { return m_bitmap; }
    HBITMAP Take() {
        HBITMAP bitmap = m_bitmap;
        m_bitmap = nullptr;
        return bitmap;
    }

private:
    HBITMAP m_bitmap;
};

class OffscreenFrame {
public:
    OffscreenFrame(HDC target, int width, int height)
        : m_dc(target), m_bitmap(width, height),
          m_select(m_dc.Ok() && m_bitmap.Ok() ? m_dc.Get() : nullptr, m_bitmap.Get()) {}

    bool Ok() const { return m_select.Ok(); }
    HDC Dc() const { return m_dc.Get(); }

private:
    // Declaration order is destruction order reversed: the selection ends first, then the
    // bitmap goes back to the pool, then the context is deleted.
    MemoryDC m_dc;
    PooledBitmap m_bitmap;
    ScopedSelect m_select;
};
