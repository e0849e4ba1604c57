// The control library of the Windows-shaped platform: standard controls, dialogs from templates,
// menus and accelerators, the message box, the file, font and colour dialogs, property sheets
// and the help viewer. Every call has its documented meaning, numeric values and failure value;
// none throws. platform::ui::Install() (platform/ui/Install.h) makes the system window classes
// and the drawing of frames and menus available; the framework calls it for every program.
//
// Deliberate differences in shape:
// - Dialog and menu resources are our own C++ structures (DialogTemplate, MenuTemplate),
//   not the binary resource formats. Resources point at them with size 0; accelerator tables
//   are arrays of ACCEL whose resource size is the array's size.
// - Window words of dialogs are pointer-sized: DWL_MSGRESULT 0, DWL_DLGPROC 8, DWL_USER 16.
// - Property sheets take pages only as an array of PROPSHEETPAGEA (PSH_PROPSHEETPAGE).
// - The help viewer reads topic files in our own text format (platform/ui/HelpFile.h).
//
// The declarations are grouped by family, one header each; this header gathers them all.
#pragma once

#include "platform/ui/WinCtlBase.h"
#include "platform/ui/WinCtlCommonDialogs.h"
#include "platform/ui/WinCtlControls.h"
#include "platform/ui/WinCtlDialogs.h"
#include "platform/ui/WinCtlMenus.h"
