/*
 * Holds a window's pixels in memory and sends changed rectangles of them to the X server. Resize
 * picks the storage: a shared memory segment if the server can use one, else a plain buffer, with
 * a second buffer in the server's format when the two formats differ. Callers draw into m_surface
 * and then call Push, which chooses its path by m_shm and m_nativeFormat. The XImage never owns
 * its pixels, so its data pointer is cleared before it is destroyed. Resize replaces the storage,
 * so a pixel pointer taken earlier is no longer valid after the size changes.
 */
#include "platform/backend/x11/PixelPusher.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <algorithm>
#include <cstring>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include "platform/backend/x11/X11ErrorTrap.h"

namespace x11 {

// Kept on the heap because the XImage made by XShmCreateImage remembers the address of info;
// moving the unique_ptr leaves that address as it is.
struct PixelPusher::ShmSegment {
    XShmSegmentInfo info{};
};

namespace {

// Counts the zero bits below the mask: 0xFF00 gives 8. The test for a zero mask keeps the loop
// from running forever.
int MaskShift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Counts the set bits, which is the width of the channel: 0xF800 gives 5.
int MaskBits(unsigned long mask) {
    int bits = 0;
    for (; mask; mask >>= 1)
        bits += static_cast<int>(mask & 1);
    return bits;
}

// One 8-bit channel scaled into a visual's mask.
unsigned long Channel(uint32_t value8, unsigned long mask) {
    // A channel narrower than 8 bits loses its low bits, a wider one gets zeros below. With mask
    // 0x07E0 (6 bits, shift 5) the value 128 becomes 32 and then 0x400.
    int bits = MaskBits(mask);
    unsigned long v = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
    return (v << MaskShift(mask)) & mask;
}

} // namespace

PixelPusher::PixelPusher(_XDisplay* display, unsigned long window, bool allowShm)
    : m_display(display), m_window(window), m_allowShm(allowShm) {
    InstallErrorHandler();
    m_gc = XCreateGC(display, window, 0, nullptr);
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    int depth = DefaultDepth(display, DefaultScreen(display));
    // A surface pixel is 0xRRGGBB in a 32-bit word. The server can take it as it lies in memory
    // only if masks, depth and byte order all agree.
    m_nativeFormat = visual->c_class == TrueColor && (depth == 24 || depth == 32) &&
                     visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
                     visual->blue_mask == 0xFF && ImageByteOrder(display) == LSBFirst;
    // The shared path sends the surface without conversion, so it needs the native format as well
    // as the extension.
    if (m_allowShm && (!m_nativeFormat || !XShmQueryExtension(display)))
        m_allowShm = false;
}

PixelPusher::~PixelPusher() {
    Release();
    if (m_gc)
        XFreeGC(m_display, m_gc);
}

void PixelPusher::Release() {
    if (m_image) {
        m_image->data = nullptr; // the pixels are not the image's to free
        XDestroyImage(m_image);
        m_image = nullptr;
    }
    if (m_shm) {
        // Both sides must let go: this asks the server to detach, and shmdt ends our own mapping.
        XShmDetach(m_display, &m_shm->info);
        shmdt(m_shm->info.shmaddr);
        m_shm.reset();
    }
    m_plain.clear();
    // Clearing alone would keep the old capacity, which for a large window is a lot of memory.
    m_plain.shrink_to_fit();
    m_converted.clear();
    // An empty surface leaves no pointer to the freed pixels and gives Resize a size of 0 by 0 to
    // compare with.
    m_surface = platform::Surface{};
}

bool PixelPusher::AllocateShm(int width, int height) {
    Visual* visual = DefaultVisual(m_display, DefaultScreen(m_display));
    int depth = DefaultDepth(m_display, DefaultScreen(m_display));
    auto seg = std::make_unique<ShmSegment>();
    XImage* image =
        XShmCreateImage(m_display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                        &seg->info, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image)
        return false;
    // The surface is addressed as uint32_t with a stride in whole pixels, so other layouts are
    // left to AllocatePlain.
    if (image->bits_per_pixel != 32 || image->bytes_per_line % 4 != 0) {
        XDestroyImage(image);
        return false;
    }
    // Sized by the image's own line length, which may include padding beyond width * 4.
    size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height);
    seg->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (seg->info.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    void* address = shmat(seg->info.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        // A System V segment outlives its process unless it is removed, so this failure path has
        // to do it.
        shmctl(seg->info.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return false;
    }
    seg->info.shmaddr = static_cast<char*>(address);
    // Writable by the server too: CaptureFrom has it put the screen's pixels here.
    seg->info.readOnly = False;
    image->data = seg->info.shmaddr;
    int error = 0;
    {
        // XShmAttach only sends a request; a refusal comes back as an X error, which the trap
        // collects.
        X11ErrorTrap trap(m_display);
        XShmAttach(m_display, &seg->info);
        error = trap.Check();
    }
    // Marked for removal now: the segment goes away when both sides have detached, even if
    // this process dies.
    shmctl(seg->info.shmid, IPC_RMID, nullptr);
    if (error) {
        // A server on another machine cannot see our memory.
        shmdt(seg->info.shmaddr);
        // The memory is unmapped by now, and XDestroyImage must not touch it.
        image->data = nullptr;
        XDestroyImage(image);
        // The refusal is remembered, so later sizes go straight to the plain buffer.
        m_allowShm = false;
        return false;
    }
    // A new segment reads as zeros already. Its pages are made present in one call rather than
    // by a fault on each first touch, which costs a full-screen frame tens of milliseconds in a
    // virtual machine (kernels before 5.14 refuse the advice; the pages then come by faults).
    madvise(seg->info.shmaddr, bytes, MADV_POPULATE_WRITE);
    m_image = image;
    m_shm = std::move(seg);
    m_surface.width = width;
    m_surface.height = height;
    // The stride counts pixels and not bytes: a line of 4000 bytes gives 1000.
    m_surface.stride = image->bytes_per_line / 4;
    m_surface.pixels = reinterpret_cast<uint32_t*>(m_shm->info.shmaddr);
    return true;
}

bool PixelPusher::CaptureFrom(unsigned long drawable, int x, int y) {
    // Works only with shared storage; with the plain buffer the answer is false.
    if (!m_shm || !m_image)
        return false;
    X11ErrorTrap trap(m_display);
    // Fetches an area as large as the whole image, starting at x, y in the drawable, and
    // overwrites the surface. An area that reaches outside the drawable is an X error, so both the
    // trap and the status are asked.
    const Status ok = XShmGetImage(m_display, drawable, m_image, x, y, AllPlanes);
    return trap.Check() == 0 && ok;
}

bool PixelPusher::AllocatePlain(int width, int height) {
    Visual* visual = DefaultVisual(m_display, DefaultScreen(m_display));
    int depth = DefaultDepth(m_display, DefaultScreen(m_display));
    m_plain.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    XImage* image = nullptr;
    if (m_nativeFormat) {
        // The image borrows m_plain's storage, with lines of exactly width * 4 bytes, so the
        // vector must not be reallocated while the image lives.
        image = XCreateImage(m_display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                             reinterpret_cast<char*>(m_plain.data()), static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 32, width * 4);
        // Xlib takes the bits per pixel from the server's format for this depth, and depth 24 may
        // be packed into 24 bits. From then on pushes convert.
        if (image && image->bits_per_pixel != 32) {
            image->data = nullptr;
            XDestroyImage(image);
            image = nullptr;
            m_nativeFormat = false;
        }
    }
    if (!image) {
        // The server's own format, filled from our pixels at each push.
        image = XCreateImage(m_display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
        if (!image) {
            m_plain.clear();
            return false;
        }
        // Xlib worked out the line length, padded to 32 bits: 101 pixels of 16 bits take 204 bytes
        // and not 202.
        m_converted.assign(static_cast<size_t>(image->bytes_per_line) * height, 0);
        image->data = m_converted.data();
    }
    m_image = image;
    m_surface.width = width;
    m_surface.height = height;
    m_surface.stride = width;
    m_surface.pixels = m_plain.data();
    return true;
}

bool PixelPusher::Resize(int width, int height) {
    // Negative sizes count as 0, which means no image at all.
    width = std::max(0, width);
    height = std::max(0, height);
    // An equal size needs no work; an empty one has no image to look for.
    if (width == m_surface.width && height == m_surface.height && (m_image || !width || !height))
        return true;
    // Keep what both sizes share.
    std::vector<uint32_t> keep;
    // From 800x600 to 1024x500 this keeps 800x500.
    int keepW = std::min(width, m_surface.width), keepH = std::min(height, m_surface.height);
    if (keepW > 0 && keepH > 0) {
        // Packed to keepW, since the old and new strides may differ. The copy must come before
        // Release, which frees the old pixels.
        keep.resize(static_cast<size_t>(keepW) * keepH);
        for (int y = 0; y < keepH; ++y)
            memcpy(&keep[static_cast<size_t>(y) * keepW], m_surface.Row(y),
                   static_cast<size_t>(keepW) * 4);
    }
    Release();
    if (width == 0 || height == 0)
        return true;
    bool ok = (m_allowShm && AllocateShm(width, height)) || AllocatePlain(width, height);
    // The old pixels are gone at this point and the surface is empty, so Push does nothing until a
    // later Resize succeeds.
    if (!ok)
        return false;
    for (int y = 0; y < keepH; ++y)
        memcpy(m_surface.Row(y), &keep[static_cast<size_t>(y) * keepW],
               static_cast<size_t>(keepW) * 4);
    return true;
}

void PixelPusher::Push(const RECT& rect) {
    if (!m_image)
        return;
    // Clips to the surface: {-10, 5, 50, 700} on 640x480 becomes 50x475 at 0, 5. Nothing is sent
    // for an empty result.
    int left = std::max(0, static_cast<int>(rect.left));
    int top = std::max(0, static_cast<int>(rect.top));
    int right = std::min(m_surface.width, static_cast<int>(rect.right));
    int bottom = std::min(m_surface.height, static_cast<int>(rect.bottom));
    if (right <= left || bottom <= top)
        return;
    unsigned w = static_cast<unsigned>(right - left), h = static_cast<unsigned>(bottom - top);
    // A push of several rectangles leaves its clip in the graphics context; kept, it would cut
    // this one down to those old rectangles.
    if (m_clipped) {
        XSetClipMask(m_display, m_gc, None);
        m_clipped = false;
    }
    if (m_shm) {
        // Source and target positions are the same, as the image mirrors the window. False asks
        // for no completion event.
        XShmPutImage(m_display, m_window, m_gc, m_image, left, top, left, top, w, h, False);
        return;
    }
    if (!m_nativeFormat) {
        // Converts just the rectangle being sent; the rest of m_converted may be out of date.
        for (int y = top; y < bottom; ++y) {
            const uint32_t* row = m_surface.Row(y);
            for (int x = left; x < right; ++x) {
                uint32_t p = row[x];
                // The pixel 0x336699 is split into 0x33, 0x66 and 0x99, and each part is placed by
                // the image's mask. XPutPixel sees to the pixel size and byte order.
                unsigned long pixel = Channel((p >> 16) & 0xFF, m_image->red_mask) |
                                      Channel((p >> 8) & 0xFF, m_image->green_mask) |
                                      Channel(p & 0xFF, m_image->blue_mask);
                XPutPixel(m_image, x, y, pixel);
            }
        }
    }
    XPutImage(m_display, m_window, m_gc, m_image, left, top, left, top, w, h);
}

void PixelPusher::Push(const std::vector<RECT>& rects) {
    // Without shared memory the pixels travel over the connection, so sending the rectangles one
    // by one avoids sending what lies between them.
    if (rects.size() == 1 || !m_shm) {
        for (const RECT& r : rects)
            Push(r);
        return;
    }
    if (rects.empty() || !m_image)
        return;
    std::vector<XRectangle> clip;
    clip.reserve(rects.size());
    // Starts inside out, so the first rectangle that is not empty sets all four sides.
    RECT bounds{m_surface.width, m_surface.height, 0, 0};
    for (const RECT& r : rects) {
        const int left = std::max(0, static_cast<int>(r.left));
        const int top = std::max(0, static_cast<int>(r.top));
        const int right = std::min(m_surface.width, static_cast<int>(r.right));
        const int bottom = std::min(m_surface.height, static_cast<int>(r.bottom));
        if (right <= left || bottom <= top)
            continue;
        clip.push_back(XRectangle{static_cast<short>(left), static_cast<short>(top),
                                  static_cast<unsigned short>(right - left),
                                  static_cast<unsigned short>(bottom - top)});
        bounds.left = std::min<LONG>(bounds.left, left);
        bounds.top = std::min<LONG>(bounds.top, top);
        bounds.right = std::max<LONG>(bounds.right, right);
        bounds.bottom = std::max<LONG>(bounds.bottom, bottom);
    }
    if (clip.empty())
        return;
    // With one rectangle left, bounds is that rectangle, and the single push needs no clip.
    if (clip.size() == 1) {
        Push(bounds);
        return;
    }
    // Unsorted promises the server nothing about order. The clip stays in the context, so
    // m_clipped tells the next single push to remove it.
    XSetClipRectangles(m_display, m_gc, 0, 0, clip.data(), static_cast<int>(clip.size()), Unsorted);
    m_clipped = true;
    // One request covers the bounding box, and the clip limits what is drawn. For {0, 0, 10, 10}
    // and {90, 90, 100, 100} the box is 100x100, but just 200 pixels change.
    XShmPutImage(m_display, m_window, m_gc, m_image, bounds.left, bounds.top, bounds.left,
                 bounds.top, static_cast<unsigned>(bounds.right - bounds.left),
                 static_cast<unsigned>(bounds.bottom - bounds.top), False);
}

} // namespace x11
