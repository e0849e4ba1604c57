// The About sheet: a modal MPropertySheet titled "About " and the product title, with one
// MAboutVELKPage. The Help menu's About command opens it.
#pragma once

#include "platform/fw/CWnd.h"

// Repaints the application's main window at once, then runs the sheet over `parent` and
// returns when the user closes it (IDOK or IDCANCEL; -1 when it could not be made). The ids are
// those of MAboutVELKPage: title and version strings, picture bitmap, icon.
INT_PTR ShowAboutSheet(CWnd* parent, UINT titleId, UINT versionId, UINT bitmapId, UINT iconId);
