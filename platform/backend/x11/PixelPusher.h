// The pixels of one top-level X window: a 32-bit surface the drawing layer paints into, and the
// pushing of rectangles of it to the window.
//
// When the server shares memory with us (MIT-SHM, a local server) the surface lives in a shared
// segment that the server reads in place (XShmPutImage), so a push costs the server one copy;
// it can also write into it (XShmGetImage), so taking what the screen shows costs one copy too.
// Otherwise the surface is ordinary memory sent with XPutImage. A visual that is not 24-bit
// TrueColor with the usual masks is served by converting each pushed rectangle.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Surface.h"
#include "platform/core/WinTypes.h"

struct _XDisplay;
struct _XImage;
struct _XGC;

namespace x11 {

class PixelPusher {
public:
    // Pushes to `window` (an X window id) on `display`; `allowShm` false forces XPutImage.
    PixelPusher(_XDisplay* display, unsigned long window, bool allowShm = true);
    ~PixelPusher();
    PixelPusher(const PixelPusher&) = delete;
    PixelPusher& operator=(const PixelPusher&) = delete;

    // Makes the surface `width` x `height`, keeping the pixels both sizes share. False when
    // no memory could be had (the surface is then empty).
    bool Resize(int width, int height);
    platform::Surface& Surface() { return m_surface; }
    int Width() const { return m_surface.width; }
    int Height() const { return m_surface.height; }

    // Sends the pixels of `rect` (surface coordinates, clipped to the surface) to the window at
    // the same place. Asynchronous: the request is queued on the connection.
    void Push(const RECT& rect);
    // Sends the pixels of all `rects` at once: with shared memory one request that the server
    // clips to the rectangles, so a frame made of several pieces reaches the window whole and
    // the server copies only those pieces; otherwise one request per rectangle (each carries
    // its own pixels).
    void Push(const std::vector<RECT>& rects);
    // Fills the whole surface with what `drawable` shows from (x, y) on, as the server has it
    // now. With shared memory the server writes straight into the surface (one copy, no
    // transfer over the connection); false without it, or when the server refuses (the area
    // is not all inside the drawable), and the surface is then left as it was.
    bool CaptureFrom(unsigned long drawable, int x, int y);
    // Whether pushes use shared memory.
    bool UsesShm() const { return m_shm != nullptr; }

private:
    struct ShmSegment;
    bool AllocateShm(int width, int height);
    bool AllocatePlain(int width, int height);
    void Release();

    _XDisplay* m_display;
    unsigned long m_window;
    _XGC* m_gc = nullptr;
    bool m_allowShm;
    bool m_nativeFormat = false; // the visual takes our pixels as they are
    bool m_clipped = false;      // the GC clips to rectangles set by the last push
    _XImage* m_image = nullptr;  // describes the surface (or the conversion buffer)
    std::unique_ptr<ShmSegment> m_shm;
    std::vector<uint32_t> m_plain; // the pixels when not shared
    std::vector<char> m_converted; // server-format pixels for an unusual visual
    platform::Surface m_surface;
};

} // namespace x11
