// Page printer DCs: the page device and the document calls.
#include <algorithm>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PageDevice.h"
#include "platform/gdi/PngWriter.h"

using platform::gdi::DeviceContext;
using platform::gdi::FindDc;
using platform::gdi::PageDevice;

namespace platform::gdi {
namespace {

// Paper sizes in millimetres.
struct Paper {
    // Compared with dmPaperSize. An id missing from the table leaves the page at its default size.
    short id;
    int widthMm;
    int heightMm;
};
constexpr Paper kPapers[] = {
    {DMPAPER_LETTER, 216, 279}, {DMPAPER_LEGAL, 216, 356}, {DMPAPER_A3, 297, 420},
    {DMPAPER_A4, 210, 297},     {DMPAPER_A5, 148, 210},
};

// A page of more pixels than this (A3 at 600 dots per inch is about 70 million) is refused
// rather than allocated.
constexpr int64_t kMaxPagePixels = 80'000'000;

} // namespace

// Settings are applied in a fixed order: named paper, then explicit width and length, then
// orientation, then resolution, so a later one overrides or transforms an earlier one. A null mode
// keeps the defaults of PageDevice. Returns null when the resulting page is empty or exceeds
// kMaxPagePixels.
std::unique_ptr<PageDevice> PageDevice::Make(const DEVMODEA* mode) {
    auto page = std::make_unique<PageDevice>();
    if (mode) {
        if (mode->dmFields & DM_PAPERSIZE)
            for (const Paper& p : kPapers)
                if (p.id == mode->dmPaperSize) {
                    page->widthMm = p.widthMm;
                    page->heightMm = p.heightMm;
                }
        // DEVMODE gives paper dimensions in tenths of a millimetre, so 2100 becomes 210. Values
        // below 10 would divide to zero and are raised to 1.
        if ((mode->dmFields & DM_PAPERWIDTH) && mode->dmPaperWidth > 0)
            page->widthMm = std::max(1, mode->dmPaperWidth / 10);
        if ((mode->dmFields & DM_PAPERLENGTH) && mode->dmPaperLength > 0)
            page->heightMm = std::max(1, mode->dmPaperLength / 10);
        // The swap comes after the explicit dimensions so that landscape turns custom sizes as
        // well as named ones.
        if ((mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE)
            std::swap(page->widthMm, page->heightMm);
        // A positive print quality is a resolution in dots per inch; the negative ones (draft,
        // low, medium, high) keep the default.
        if ((mode->dmFields & DM_PRINTQUALITY) && mode->dmPrintQuality > 0)
            page->dpiX = page->dpiY = mode->dmPrintQuality;
        // Read after the print quality, which sets both axes, so that it replaces the vertical
        // resolution alone.
        if ((mode->dmFields & DM_YRESOLUTION) && mode->dmYResolution > 0)
            page->dpiY = mode->dmYResolution;
    }
    // Pixels are millimetres * dpi / 25.4, done in integers as * 10 / 254, with 127 added to round
    // to nearest. A width of 210 mm at 600 dpi gives 1260127 / 254 = 4961.
    const int64_t width = (static_cast<int64_t>(page->widthMm) * page->dpiX * 10 + 127) / 254;
    const int64_t height = (static_cast<int64_t>(page->heightMm) * page->dpiY * 10 + 127) / 254;
    // The product is taken in 64 bits because large custom sizes at high resolutions would
    // overflow an int. Passing this test also bounds each side to 80 million, so the casts below
    // lose nothing.
    if (width < 1 || height < 1 || width * height > kMaxPagePixels)
        return nullptr;
    page->surface.Resize(static_cast<int>(width), static_cast<int>(height), 0xFFFFFF);
    return page;
}

// Sizes in pixels come from the allocated surface and sizes in millimetres from the fields, so
// callers see the rounding done in Make. An index without a case answers 0.
int PageDevice::Caps(int index) const {
    switch (index) {
    case DRIVERVERSION:
        return 0x400;
    case TECHNOLOGY:
        return DT_RASPRINTER;
    case HORZSIZE:
        return widthMm;
    case VERTSIZE:
        return heightMm;
    case HORZRES:
        return surface.Get().width;
    case VERTRES:
        return surface.Get().height;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY:
    case ASPECTXY:
        return dpiX;
    case LOGPIXELSX:
        return dpiX;
    case LOGPIXELSY:
        return dpiY;
    case COLORRES:
        return 24;
    default:
        return 0;
    }
}

// Page 1 keeps the output name as given; later pages get their number before the extension, so
// "out/report.png" becomes "out/report-2.png" for page 2.
std::string PageDevice::PageFile(int number) const {
    if (number <= 1)
        return output;
    const size_t slash = output.find_last_of('/');
    size_t dot = output.find_last_of('.');
    // A dot counts as an extension only inside the last path component and not as its first
    // character. "out.d/report" gives "out.d/report-2", and "/tmp/.png" gives "/tmp/.png-2".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        dot = output.size();
    return output.substr(0, dot) + "-" + std::to_string(number) + output.substr(dot);
}

} // namespace platform::gdi

namespace {

// Null for an unknown handle and for a DC of another type; the document calls below turn both into
// SP_ERROR.
PageDevice* PageOf(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc && dc->type == DeviceContext::Type::Page ? dc->page.get() : nullptr;
}

} // namespace

// Opens a document on a page DC that has none open. Nothing is written to disk here; EndPage
// writes one file per page.
int StartDocA(HDC hdc, const DOCINFOA* info) {
    // One counter serves all DCs, so job numbers start at 1 and differ between printers too.
    static int s_job = 0;
    PageDevice* page = PageOf(hdc);
    if (!page || page->inDocument)
        return SP_ERROR;
    // A non-null lpszOutput wins over the port even when it is empty; an empty name then fails
    // below instead of falling back to the port.
    const char* output = info && info->lpszOutput ? info->lpszOutput : page->port.c_str();
    if (!*output)
        return SP_ERROR;
    page->output = output;
    page->inDocument = true;
    page->inPage = false;
    // EndPage derives the file number from this count, so each document has to start again at
    // zero.
    page->pagesDone = 0;
    return ++s_job;
}

// Needs an open document and no open page. The one surface is reused for all pages, so it is
// whitened here to remove what the previous page left.
int StartPage(HDC hdc) {
    PageDevice* page = PageOf(hdc);
    if (!page || !page->inDocument || page->inPage)
        return SP_ERROR;
    platform::Surface& s = page->surface.Get();
    // The stride counts pixels, not bytes, so the fill covers every row including any padding.
    std::fill(s.pixels, s.pixels + static_cast<size_t>(s.stride) * s.height, 0xFFFFFFu);
    page->inPage = true;
    return 1;
}

int EndPage(HDC hdc) {
    PageDevice* page = PageOf(hdc);
    if (!page || !page->inPage)
        return SP_ERROR;
    // Closed before the write, so a failed write still lets the caller go on to EndDoc, which
    // refuses an open page.
    page->inPage = false;
    const std::string file = page->PageFile(page->pagesDone + 1);
    if (!platform::gdi::PngWriter::Write(page->surface.Get(), file.c_str()))
        return SP_ERROR;
    // Counted only after a successful write; after a failure the next page takes the same number
    // and file name.
    ++page->pagesDone;
    return 1;
}

// Refuses while a page is open, so EndPage must come first. The page files are already written by
// then, and only the state changes.
int EndDoc(HDC hdc) {
    PageDevice* page = PageOf(hdc);
    if (!page || !page->inDocument || page->inPage)
        return SP_ERROR;
    page->inDocument = false;
    return 1;
}

// Unlike EndDoc this accepts an open page and drops it unwritten. Files of pages already ended
// stay on disk.
int AbortDoc(HDC hdc) {
    PageDevice* page = PageOf(hdc);
    if (!page || !page->inDocument)
        return SP_ERROR;
    page->inDocument = false;
    page->inPage = false;
    return 1;
}
