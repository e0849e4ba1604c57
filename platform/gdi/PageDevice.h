// The page device behind printer DCs: CreateDCA with the "PNG" driver gives a DC that draws on
// one page in memory (white at each StartPage) and writes it as a PNG file when the page ends.
// It is the least a printer has to be for a program that prints: a page size and resolution
// from the DEVMODEA, GetDeviceCaps answers of a raster printer, and the document calls.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Surface.h"
#include "platform/gdi/WinGdi.h"

namespace platform::gdi {

struct PageDevice {
    // A page as `mode` describes it (paper size or length and width, orientation, resolution);
    // A4 portrait at 96 dots per inch without one. Null when the page would be absurdly large.
    static std::unique_ptr<PageDevice> Make(const DEVMODEA* mode);
    // GetDeviceCaps of the page.
    int Caps(int index) const;
    // The file page `number` (from 1) is written to: the document's output for the first page,
    // "name-2.png", "name-3.png", ... (before the extension) for the next ones.
    std::string PageFile(int number) const;

    std::string port;   // where the document goes unless StartDocA names a file
    std::string output; // the running document's file
    int widthMm = 210;  // paper
    int heightMm = 297;
    int dpiX = 96;
    int dpiY = 96;
    OwnedSurface surface; // the page
    bool inDocument = false;
    bool inPage = false;
    int pagesDone = 0;
};

} // namespace platform::gdi
