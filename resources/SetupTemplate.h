// Dialog template 301, the Setup dialog: its id and the ids of its controls, each with its role.
#pragma once

namespace setup_template {

constexpr unsigned kTemplateId = 301;

constexpr int kBitmapEdit = 500;  // the picture file (Bitmap)
constexpr int kBrowse = 501;      // "&Browse": the file dialog for the picture
constexpr int kMessageEdit = 502; // the message text (Message)
constexpr int kFont = 503;        // "&Font...": the font dialog (MessageFont)
constexpr int kSpeed = 504;       // the speed scroll bar, 0 "Fast" to 100 "Slow" (Speed / 10)
constexpr int kColorSwatch = 505; // the background colour shown (Color)
constexpr int kColor = 506;       // "&Color...": the colour dialog (Color)
constexpr int kCtrlBox = 507;     // hot key modifier check boxes
constexpr int kAltBox = 508;
constexpr int kShiftBox = 509;
constexpr int kKeyCombo = 511;      // hot key key: drop-down combo box with an edit field
constexpr int kActiveNone = 512;    // active corner: "None", then the four corners; a box's
constexpr int kActiveTopLeft = 513; // id minus 512 is the corner code
constexpr int kActiveTopRight = 514;
constexpr int kActiveBottomRight = 515;
constexpr int kActiveBottomLeft = 516;
constexpr int kInactiveNone = 517; // inactive corner, the same way from 517
constexpr int kInactiveTopLeft = 518;
constexpr int kInactiveTopRight = 519;
constexpr int kInactiveBottomRight = 520;
constexpr int kInactiveBottomLeft = 521;
constexpr int kOnTop = 522;        // "Keep On Top" (OnTop)
constexpr int kActiveScreen = 523; // the little screens behind the corner boxes
constexpr int kInactiveScreen = 524;
constexpr int kHideIcon = 525; // "Hide Icon" (HideIcon)
constexpr int kHelp = 57670;   // "&Help"

} // namespace setup_template
