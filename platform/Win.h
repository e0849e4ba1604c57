// The whole Windows-shaped platform API in one include: types, constants, window system,
// kernel and shell, graphics, and (once present) the standard controls and dialogs.
#pragma once

#include "platform/core/WinConst.h"
#include "platform/core/WinKernel.h"
#include "platform/core/WinReg.h"
#include "platform/core/WinTypes.h"
#include "platform/core/WinUser.h"
#if __has_include("platform/gdi/WinGdi.h")
#include "platform/gdi/WinGdi.h"
#endif
#if __has_include("platform/ui/WinCtl.h")
#include "platform/ui/WinCtl.h"
#endif
