// The program's string table. Texts are loaded by number (LoadStringA, MString(id)); the
// numbers below are the ones the program's code and its settings file rely on, so an id is never
// reused for another meaning. Key names (292 to 312) are the settings file's key names and must
// not change, or existing settings would be lost.
#include "platform/core/ResourceTable.h"

// ---- Product ---------------------------------------------------------------------------------
PLATFORM_STRING(2, "VELK Orvane Screen Saver");
PLATFORM_STRING(257, "REVURU.INI");
PLATFORM_STRING(258, "Version 1.03 for Windows 95");

// ---- Status-line prompts of the menu commands and the system menu ----------------------------
PLATFORM_STRING(268, "Close Screen Saver.");
PLATFORM_STRING(270, "Display the Screen Saver Help file.");
PLATFORM_STRING(271, "Search the Screen Saver Help topics.");
PLATFORM_STRING(272, "Trouble shooting Help topics.");
PLATFORM_STRING(273, "Information about the VELK Software products.");
PLATFORM_STRING(275, "Help on using the Windows Help application.");
PLATFORM_STRING(276, "Copyright and version information.");
PLATFORM_STRING(277, "Display the VELK Software Order Form.");
PLATFORM_STRING(280, "Display System Status information.");
PLATFORM_STRING(281, "Resize this window.");
PLATFORM_STRING(282, "Move this window.");
PLATFORM_STRING(283, "Minimize this window.");
PLATFORM_STRING(284, "Maximize this window.");
PLATFORM_STRING(285, "Move to next window.");
PLATFORM_STRING(286, "Move to previous window.");
PLATFORM_STRING(287, "Close this window.");
PLATFORM_STRING(288, "Restore this window.");
PLATFORM_STRING(289, "Access the Tasklist.");
PLATFORM_STRING(291, " ");
PLATFORM_STRING(299, "Setup Screen Saver.");

// ---- Settings file key names -----------------------------------------------------------------
PLATFORM_STRING(292, "ScreenSaver");
PLATFORM_STRING(293, "Timeout");
PLATFORM_STRING(294, "Color");
PLATFORM_STRING(295, "OnTop");
PLATFORM_STRING(296, "Bitmap");
PLATFORM_STRING(300, "RestoreDosApps");
PLATFORM_STRING(301, "Speed");
PLATFORM_STRING(302, "FreeResources");
PLATFORM_STRING(303, "Message");
PLATFORM_STRING(304, "MessageFont");
PLATFORM_STRING(305, "SleepHotkey");
PLATFORM_STRING(306, "BMPDirectory");
PLATFORM_STRING(308, "ActiveCorner");
PLATFORM_STRING(309, "InactiveCorner");
PLATFORM_STRING(312, "HideIcon");

// ---- Setup dialog ----------------------------------------------------------------------------
PLATFORM_STRING(297, "Bitmaps (*.bmp)|*.bmp|");
PLATFORM_STRING(298, "Select Bitmap");
PLATFORM_STRING(307, "The Active and Inactive mouse activation corners cannot be the same.");
PLATFORM_STRING(310, "The file %s cannot be located.");
PLATFORM_STRING(
    320, "This Sleep Hot Key can never be pressed: the display keeps it for itself (Ctrl+Alt+F1 "
         "to F12 switch consoles) or the keyboard has no such key. Please choose another "
         "combination.");

// ---- Sleep hot key: the status line's notice of a stored combination that cannot arrive -------
PLATFORM_STRING(321, "The Sleep Hot Key can never be pressed (the display keeps it, or there is no "
                     "such key). Choose another in Setup.");

// ---- Message effect: the text shown when no message is set (one line) ------------------------
PLATFORM_STRING(311, "Taking a break. Move the mouse or press a key to come back.");

// ---- Sleep hot key: the name of its global atom ----------------------------------------------
PLATFORM_STRING(313, "VELK Screen Saver Sleep Hotkey");

// ---- Saver type names (the ScreenSaver setting holds one of them) ----------------------------
PLATFORM_STRING(1024, "Random");
PLATFORM_STRING(1025, "Blank Screen");
PLATFORM_STRING(1026, "Calendar (Month)");
PLATFORM_STRING(1027, "Calendar (Three Month)");
PLATFORM_STRING(1028, "Calendar (Year)");
PLATFORM_STRING(1029, "Bounce");
PLATFORM_STRING(1030, "Eraser");
PLATFORM_STRING(1031, "Wallpaper");
PLATFORM_STRING(1032, "Slider - Left to right");
PLATFORM_STRING(1033, "Slider - Right to left");
PLATFORM_STRING(1034, "Centered");
PLATFORM_STRING(1035, "Blinds - Horizontal");
PLATFORM_STRING(1036, "Message");
PLATFORM_STRING(1037, "Reflection - Horizontal");
PLATFORM_STRING(1038, "Blinds - Vertical");
PLATFORM_STRING(1039, "Center expanding outward");
PLATFORM_STRING(1040, "Reflection - Vertical");

// ---- About sheet -----------------------------------------------------------------------------
// The caption is 20904 followed by the title; the notice is 20905 followed directly by 20906.
PLATFORM_STRING(20904, "About ");
PLATFORM_STRING(20905, "This program may be copied and given to others freely, provided that it "
                       "is passed on whole and unchanged, ");
PLATFORM_STRING(20906, "with this notice, and that no fee is charged for it. It comes with no "
                       "warranty of any kind.");

// ---- Hot key picker: key names, in the order of its key table; the list ends at 20991 --------
PLATFORM_STRING(20951, "None");
PLATFORM_STRING(20952, "Backspace");
PLATFORM_STRING(20953, "Caps Lock");
PLATFORM_STRING(20954, "Down");
PLATFORM_STRING(20955, "End");
PLATFORM_STRING(20956, "Enter");
PLATFORM_STRING(20957, "Home");
PLATFORM_STRING(20958, "Insert");
PLATFORM_STRING(20959, "Left");
PLATFORM_STRING(20960, "Num Lock");
PLATFORM_STRING(20961, "Page Down");
PLATFORM_STRING(20962, "Page Up");
PLATFORM_STRING(20963, "Right");
PLATFORM_STRING(20964, "Space");
PLATFORM_STRING(20965, "Tab");
PLATFORM_STRING(20966, "Up");
PLATFORM_STRING(20967, "F1");
PLATFORM_STRING(20968, "F2");
PLATFORM_STRING(20969, "F3");
PLATFORM_STRING(20970, "F4");
PLATFORM_STRING(20971, "F5");
PLATFORM_STRING(20972, "F6");
PLATFORM_STRING(20973, "F7");
PLATFORM_STRING(20974, "F8");
PLATFORM_STRING(20975, "F9");
PLATFORM_STRING(20976, "F10");
PLATFORM_STRING(20977, "F11");
PLATFORM_STRING(20978, "F12");
PLATFORM_STRING(20979, "F13");
PLATFORM_STRING(20980, "F14");
PLATFORM_STRING(20981, "F15");
PLATFORM_STRING(20982, "F16");
PLATFORM_STRING(20983, "F17");
PLATFORM_STRING(20984, "F18");
PLATFORM_STRING(20985, "F19");
PLATFORM_STRING(20986, "F20");
PLATFORM_STRING(20987, "F21");
PLATFORM_STRING(20988, "F22");
PLATFORM_STRING(20989, "F23");
PLATFORM_STRING(20990, "F24");
PLATFORM_STRING(20991, " ");
