// SetupDialog, run modally and driven through its windows as a user would: what it shows when
// it opens, the speed bar, the corner boxes, the hot key, Browse, Font, Color, the two refusals
// of OK, the order of its writes, Help, and an effect's Setup running it.
#include "setup/SetupDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "controls/ColorSwatch.h"
#include "controls/DisplayClasses.h"
#include "drawing/ScratchBitmapPool.h"
#include "platform/backend/headless/Headless.h"
#include "platform/fw/CWinApp.h"
#include "resources/SetupTemplate.h"
#include "saver/SaverEffect.h"
#include "settings/SaverSettings.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/settings/TempProfile.h"

using namespace setup_template;
using uitest::ModalScript;
namespace fs = std::filesystem;

namespace {

const char* kSection = "VELK Orvane Screen Saver";

class HelpRecordingApp : public CWinApp {
public:
    void WinHelp(DWORD_PTR data, UINT cmd) override { help.push_back({data, cmd}); }
    std::vector<std::pair<DWORD_PTR, UINT>> help;
};

// Every test gets a configuration folder of its own (so a settings file of its own) and a
// fresh desktop.
class SetupDialogTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_hadConfigHome = old != nullptr;
        m_oldConfigHome = old ? old : "";
        setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
        SaverSettings::Initialize();
        fs::create_directories(m_folder.Path() / "velk");
        fs::create_directories(m_folder.Path() / "pics");
        std::ofstream(m_folder.Path() / "pics" / "SUN.BMP") << "x";
        char cwd[4096];
        m_cwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        // A fresh desktop has forgotten the classes the program registered when it started.
        ASSERT_TRUE(RegisterColorClass());
    }
    void TearDown() override {
        if (chdir(m_cwd.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << m_cwd;
        if (m_hadConfigHome)
            setenv("XDG_CONFIG_HOME", m_oldConfigHome.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        SaverSettings::Initialize();
        UiTest::TearDown();
    }

    std::string SettingsFile() const { return m_folder.File("velk/REVURU.INI"); }
    std::string Pics() const { return (m_folder.Path() / "pics").string(); }
    void Store(const char* key, const std::string& value) {
        WritePrivateProfileStringA(kSection, key, value.c_str(), SettingsFile().c_str());
    }
    std::string Stored(const char* key) const {
        char buf[512] = {};
        GetPrivateProfileStringA(kSection, key, "<missing>", buf, sizeof buf,
                                 SettingsFile().c_str());
        return buf;
    }
    // Runs the dialog with the script; returns how it ended.
    INT_PTR Run(std::vector<ModalScript::Step> steps) {
        ModalScript script(std::move(steps));
        SetupDialog dialog(nullptr);
        m_dialog = &dialog;
        const INT_PTR result = dialog.DoModal();
        m_dialog = nullptr;
        EXPECT_TRUE(script.Done()) << "the dialog ended before its script";
        return result;
    }

    static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    static bool Checked(HWND dialog, int id) {
        return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
    }
    static int SpeedPos(HWND dialog) { return GetScrollPos(Item(dialog, kSpeed), SB_CTL); }
    static void Scroll(HWND dialog, int code, int pos = 0) {
        SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(code, pos),
                     reinterpret_cast<LPARAM>(Item(dialog, kSpeed)));
    }
    // The boxes of a corner group that are checked, as offsets from its "None" box.
    static std::vector<int> CheckedCorners(HWND dialog, int first) {
        std::vector<int> out;
        for (int i = 0; i < 5; ++i)
            if (Checked(dialog, first + i))
                out.push_back(i);
        return out;
    }
    static COLORREF SwatchColor(HWND dialog) {
        auto* swatch =
            dynamic_cast<ColorSwatch*>(CWnd::FromHandlePermanent(Item(dialog, kColorSwatch)));
        return swatch ? swatch->GetColor() : 0xFFFFFFFF;
    }
    static ModalScript::Step Press(int id) {
        return ModalScript::Do([id](HWND d) { uitest::Click(Item(d, id)); });
    }

    TempFolder m_folder;
    HelpRecordingApp m_app;
    SetupDialog* m_dialog = nullptr;
    bool m_hadConfigHome = false;
    std::string m_oldConfigHome;
    std::string m_cwd;
};

TEST_F(SetupDialogTest, OpensWithTheStoredSettings) {
    const std::string picture = Pics() + "/SUN.BMP";
    Store("Bitmap", picture);
    Store("Message", "Gone fishing");
    Store("Speed", "250");
    Store("Color", "8388608");         // RGB(0, 0, 128)
    Store("SleepHotkey", "268763259"); // 0x1005007B
    Store("OnTop", "No");
    Store("HideIcon", "Yes");
    Store("ActiveCorner", "2");
    Store("InactiveCorner", "4");
    const std::string before = ReadWholeFile(SettingsFile());
    Run({ModalScript::Do([&](HWND d) {
        EXPECT_EQ(uitest::TextOf(d), "Screen Saver Setup");
        EXPECT_EQ(uitest::TextOf(Item(d, kBitmapEdit)), picture);
        EXPECT_EQ(uitest::TextOf(Item(d, kMessageEdit)), "Gone fishing");
        EXPECT_EQ(SpeedPos(d), 25);
        EXPECT_EQ(SwatchColor(d), RGB(0, 0, 128));
        EXPECT_FALSE(Checked(d, kOnTop));
        EXPECT_TRUE(Checked(d, kHideIcon));
        EXPECT_EQ(CheckedCorners(d, kActiveNone), std::vector<int>{2});
        EXPECT_EQ(CheckedCorners(d, kInactiveNone), std::vector<int>{4});
        EXPECT_EQ(m_dialog->GetActiveCorner(), 2);
        EXPECT_EQ(m_dialog->GetInactiveCorner(), 4);
        EXPECT_EQ(GetFocus(), Item(d, kBitmapEdit));
        EXPECT_TRUE(IsWindowEnabled(Item(d, kHelp)));
        EXPECT_EQ(m_dialog->GetHelpContext(), SetupDialog::kHelpContext);
        uitest::Click(Item(d, IDCANCEL));
    })});
    EXPECT_EQ(ReadWholeFile(SettingsFile()), before);
}

TEST_F(SetupDialogTest, AFreshFileShowsTheDefaults) {
    EXPECT_EQ(Run({ModalScript::Do([&](HWND d) {
                  EXPECT_EQ(uitest::TextOf(Item(d, kBitmapEdit)), "");
                  EXPECT_EQ(SpeedPos(d), 0);
                  EXPECT_EQ(SwatchColor(d), RGB(0, 0, 0));
                  EXPECT_TRUE(Checked(d, kOnTop));
                  EXPECT_FALSE(Checked(d, kHideIcon));
                  EXPECT_EQ(CheckedCorners(d, kActiveNone), std::vector<int>{0});
                  EXPECT_EQ(CheckedCorners(d, kInactiveNone), std::vector<int>{0});
                  EXPECT_EQ(uitest::TextOf(Item(d, kKeyCombo)), "None");
                  uitest::Key(VK_ESCAPE);
              })}),
              IDCANCEL);
    EXPECT_FALSE(fs::exists(SettingsFile())) << "Cancel on a fresh file writes nothing";
}

TEST_F(SetupDialogTest, AStoredSpeedIsPutInRangeWhenTheDialogOpensEvenOnCancel) {
    struct Case {
        const char* stored;
        int shown;
        const char* after;
    };
    const Case cases[] = {
        {nullptr, 0, "<missing>"}, {"1234", 100, "1000"}, {"2000", 100, "1000"},
        {"-20", 0, "0"},           {"555", 55, "555"},    {"1000", 100, "1000"},
    };
    for (const Case& c : cases) {
        if (c.stored)
            Store("Speed", c.stored);
        int shown = -1;
        Run({ModalScript::Do([&](HWND d) {
            shown = SpeedPos(d);
            uitest::Click(Item(d, IDCANCEL));
        })});
        EXPECT_EQ(shown, c.shown) << (c.stored ? c.stored : "missing");
        EXPECT_EQ(Stored("Speed"), c.after) << (c.stored ? c.stored : "missing");
    }
}

TEST_F(SetupDialogTest, TheSpeedBarFollowsItsScrollCodesWithinItsLimits) {
    struct Case {
        int from;
        int code;
        int pos;
        int to;
    };
    const Case cases[] = {
        {50, SB_LINELEFT, 0, 49},       {0, SB_LINELEFT, 0, 0},     {50, SB_LINERIGHT, 0, 51},
        {100, SB_LINERIGHT, 0, 100},    {50, SB_PAGELEFT, 0, 40},   {5, SB_PAGELEFT, 0, 0},
        {50, SB_PAGERIGHT, 0, 60},      {95, SB_PAGERIGHT, 0, 100}, {50, SB_THUMBTRACK, 80, 50},
        {50, SB_THUMBPOSITION, 80, 80}, {50, SB_LEFT, 0, 0},        {50, SB_RIGHT, 0, 100},
        {50, SB_ENDSCROLL, 0, 50},
    };
    Store("Speed", "500");
    Run({
        ModalScript::Do([&](HWND d) {
            for (const Case& c : cases) {
                SetScrollPos(Item(d, kSpeed), SB_CTL, c.from, TRUE);
                Scroll(d, c.code, c.pos);
                EXPECT_EQ(SpeedPos(d), c.to) << "code " << c.code << " from " << c.from;
            }
            SetScrollPos(Item(d, kSpeed), SB_CTL, 0, TRUE);
            // A real click in the track right of the thumb pages towards "Slow".
            RECT r;
            GetClientRect(Item(d, kSpeed), &r);
            uitest::ClickClient(Item(d, kSpeed), r.right - r.bottom - 3, r.bottom / 2);
        }),
        ModalScript::Do([&](HWND d) {
            EXPECT_EQ(SpeedPos(d), 10);
            Scroll(d, SB_THUMBPOSITION, 37);
            uitest::Click(Item(d, IDOK));
        }),
    });
    EXPECT_EQ(Stored("Speed"), "370");
}

TEST_F(SetupDialogTest, ACornerBoxClickedStaysTheOnlyOneCheckedInItsGroup) {
    Run({
        Press(kActiveBottomRight),
        ModalScript::Do([&](HWND d) {
            EXPECT_EQ(CheckedCorners(d, kActiveNone), std::vector<int>{3});
            EXPECT_EQ(m_dialog->GetActiveCorner(), 3);
            // The inactive group is not touched.
            EXPECT_EQ(CheckedCorners(d, kInactiveNone), std::vector<int>{0});
            // A second click on the checked box leaves it checked.
            uitest::Click(Item(d, kActiveBottomRight));
        }),
        ModalScript::Do([&](HWND d) {
            EXPECT_EQ(CheckedCorners(d, kActiveNone), std::vector<int>{3});
            uitest::Click(Item(d, kInactiveTopLeft));
        }),
        ModalScript::Do([&](HWND d) {
            EXPECT_EQ(CheckedCorners(d, kInactiveNone), std::vector<int>{1});
            EXPECT_EQ(m_dialog->GetInactiveCorner(), 1);
            EXPECT_EQ(CheckedCorners(d, kActiveNone), std::vector<int>{3});
            uitest::Click(Item(d, IDOK));
        }),
    });
    EXPECT_EQ(Stored("ActiveCorner"), "3");
    EXPECT_EQ(Stored("InactiveCorner"), "1");
}

TEST_F(SetupDialogTest, NoneClearsTheGroupsCornerAndBothNoneIsAccepted) {
    Store("ActiveCorner", "1");
    Store("InactiveCorner", "3");
    EXPECT_EQ(Run({Press(kActiveNone), Press(kInactiveNone), ModalScript::Do([&](HWND d) {
                       EXPECT_EQ(CheckedCorners(d, kActiveNone), std::vector<int>{0});
                       EXPECT_EQ(CheckedCorners(d, kInactiveNone), std::vector<int>{0});
                       uitest::Click(Item(d, IDOK));
                   })}),
              IDOK);
    EXPECT_EQ(Stored("ActiveCorner"), "0");
    EXPECT_EQ(Stored("InactiveCorner"), "0");
}

TEST_F(SetupDialogTest, ACornerCodeOutOfRangeChecksNoBoxAndIsWrittenBackUnchanged) {
    Store("ActiveCorner", "7");
    Store("InactiveCorner", "-1");
    Run({ModalScript::Do([&](HWND d) {
        EXPECT_TRUE(CheckedCorners(d, kActiveNone).empty());
        EXPECT_TRUE(CheckedCorners(d, kInactiveNone).empty());
        uitest::Click(Item(d, IDOK));
    })});
    EXPECT_EQ(Stored("ActiveCorner"), "7");
    EXPECT_EQ(Stored("InactiveCorner"), "-1");
}

TEST_F(SetupDialogTest, TheSameCornerInBothGroupsIsRefusedAndNothingIsWritten) {
    Store("ActiveCorner", "2");
    Store("InactiveCorner", "0");
    const std::string before = ReadWholeFile(SettingsFile());
    std::string caption, text;
    bool icon = true, stillOpen = false;
    Run({
        Press(kInactiveTopRight),
        ModalScript::Do([&](HWND d) {
            SetDlgItemTextA(d, kMessageEdit, "changed");
            uitest::Click(Item(d, IDOK));
        }),
        ModalScript::Do([&](HWND box) {
            caption = uitest::TextOf(box);
            text = uitest::TextOf(Item(box, 0xFFFF));
            icon = Item(box, 0xFFF0) != nullptr;
            uitest::Click(Item(box, IDOK));
        }),
        ModalScript::Do([&](HWND d) {
            stillOpen = uitest::TextOf(d) == "Screen Saver Setup";
            uitest::Click(Item(d, IDCANCEL));
        }),
    });
    EXPECT_EQ(caption, kSection);
    EXPECT_EQ(text, "The Active and Inactive mouse activation corners cannot be the same.");
    EXPECT_FALSE(icon);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(ReadWholeFile(SettingsFile()), before);
}

TEST_F(SetupDialogTest, AHotKeyThatCanNeverBePressedIsRefusedAndAnotherPasses) {
    // The display keeps Ctrl+Alt+F12 (a console switch); Ctrl+Alt+F11 stays free here.
    headless::MarkHotKeyUnreachable(MOD_CONTROL | MOD_ALT, VK_F12);
    Store("SleepHotkey", "268763259"); // 0x1005007B: Ctrl+Alt+F12 with bit 28
    const std::string before = ReadWholeFile(SettingsFile());
    std::string caption, text;
    bool icon = false, stillOpen = false;
    HWND combo = nullptr;
    const INT_PTR result = Run({
        ModalScript::Do([&](HWND d) {
            SetDlgItemTextA(d, kMessageEdit, "changed");
            uitest::Click(Item(d, IDOK));
        }),
        ModalScript::Do([&](HWND box) {
            caption = uitest::TextOf(box);
            text = uitest::TextOf(Item(box, 0xFFFF));
            icon = Item(box, 0xFFF0) != nullptr;
            uitest::Key(VK_RETURN);
        }),
        ModalScript::Do([&](HWND d) {
            stillOpen = uitest::TextOf(d) == "Screen Saver Setup";
            combo = Item(d, kKeyCombo);
            // What was refused is left out of the file.
            EXPECT_EQ(ReadWholeFile(SettingsFile()), before);
            SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>("F11"));
            uitest::Click(Item(d, IDOK));
        }),
    });
    EXPECT_EQ(caption, kSection);
    EXPECT_EQ(text, "This Sleep Hot Key can never be pressed: the display keeps it for itself "
                    "(Ctrl+Alt+F1 to F12 switch consoles) or the keyboard has no such key. Please "
                    "choose another combination.");
    EXPECT_TRUE(icon);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(static_cast<uint32_t>(std::stol(Stored("SleepHotkey"))), 0x1005007Au);
    EXPECT_EQ(Stored("Message"), "changed");
}

TEST_F(SetupDialogTest, APathNamingNoFileIsRefusedWithTheFocusBackInTheEdit) {
    Store("Message", "old");
    const std::string before = ReadWholeFile(SettingsFile());
    const std::string missing = Pics() + "/GONE.BMP";
    std::string caption, text;
    bool icon = false;
    HWND focus = nullptr, edit = nullptr;
    Run({
        ModalScript::Do([&](HWND d) {
            SetDlgItemTextA(d, kBitmapEdit, missing.c_str());
            SetDlgItemTextA(d, kMessageEdit, "new");
            uitest::Click(Item(d, IDOK));
        }),
        ModalScript::Do([&](HWND box) {
            caption = uitest::TextOf(box);
            text = uitest::TextOf(Item(box, 0xFFFF));
            icon = Item(box, 0xFFF0) != nullptr;
            uitest::Key(VK_RETURN);
        }),
        ModalScript::Do([&](HWND d) {
            focus = GetFocus();
            edit = Item(d, kBitmapEdit);
            uitest::Click(Item(d, IDCANCEL));
        }),
    });
    EXPECT_EQ(caption, kSection);
    EXPECT_EQ(text, "The file " + missing + " cannot be located.");
    EXPECT_TRUE(icon);
    EXPECT_EQ(focus, edit);
    EXPECT_EQ(ReadWholeFile(SettingsFile()), before);
}

TEST_F(SetupDialogTest, AnEmptyPathADirectoryAndAMatchingWildcardPassTheCheck) {
    for (const std::string& path :
         {std::string(), Pics(), Pics() + "/*.BMP", Pics() + "/s?n.bmp", Pics() + "/SUN.BMP"}) {
        EXPECT_EQ(Run({ModalScript::Do([&](HWND d) {
                      SetDlgItemTextA(d, kBitmapEdit, path.c_str());
                      uitest::Click(Item(d, IDOK));
                  })}),
                  IDOK)
            << path;
        EXPECT_EQ(Stored("Bitmap"), path.empty() ? "" : path);
    }
}

TEST_F(SetupDialogTest, OkWritesTheSettingsInTheirOrder) {
    // On a file without the keys each write adds its key at the end of the section, so the
    // file's lines show the order of the writes.
    Run({
        Press(kActiveTopLeft),
        Press(kHideIcon),
        ModalScript::Do([&](HWND d) {
            SetDlgItemTextA(d, kMessageEdit, "Hello");
            Scroll(d, SB_THUMBPOSITION, 12);
            uitest::Click(Item(d, IDOK));
        }),
    });
    EXPECT_EQ(FileLines(SettingsFile()), (std::vector<std::string>{
                                             "[VELK Orvane Screen Saver]",
                                             "Bitmap=",
                                             "Message=Hello",
                                             "Speed=120",
                                             "Color=0",
                                             "SleepHotkey=0",
                                             "OnTop=Yes",
                                             "HideIcon=Yes",
                                             "ActiveCorner=1",
                                             "InactiveCorner=0",
                                         }));
}

TEST_F(SetupDialogTest, TheHotKeyIsShownAndWrittenBackTheSame) {
    Store("SleepHotkey", "268763259"); // 0x1005007B: Ctrl+Alt+F12 with bit 28
    bool ctrl = false, alt = false, shift = true;
    std::string key;
    Run({ModalScript::Do([&](HWND d) {
        ctrl = Checked(d, kCtrlBox);
        alt = Checked(d, kAltBox);
        shift = Checked(d, kShiftBox);
        key = uitest::TextOf(Item(d, kKeyCombo));
        uitest::Click(Item(d, IDOK));
    })});
    EXPECT_TRUE(ctrl);
    EXPECT_TRUE(alt);
    EXPECT_FALSE(shift);
    EXPECT_EQ(key, "F12");
    EXPECT_EQ(static_cast<uint32_t>(std::stol(Stored("SleepHotkey"))), 0x1005007Bu);
}

TEST_F(SetupDialogTest, ATypedKeyGetsBit28AndNoKeyStoresZero) {
    struct Case {
        const char* stored;
        const char* typed; // null: leave the combo box as it is
        int box;           // a modifier box clicked, or 0
        uint32_t written;
    };
    const Case cases[] = {
        {"0", "q", kShiftBox, 0x10020051u},
        {"268763259", nullptr, kShiftBox, 0x1007007Bu},
        {"0", nullptr, kCtrlBox, 0u}, // "None" with a box checked is still no hot key
    };
    for (const Case& c : cases) {
        Store("SleepHotkey", c.stored);
        Run({ModalScript::Do([&](HWND d) {
            if (c.typed)
                SetWindowTextA(Item(d, kKeyCombo), c.typed);
            if (c.box)
                SendMessageA(Item(d, c.box), BM_CLICK, 0, 0);
            uitest::Click(Item(d, IDOK));
        })});
        EXPECT_EQ(static_cast<uint32_t>(std::stol(Stored("SleepHotkey"))), c.written)
            << c.stored << " " << (c.typed ? c.typed : "-");
    }
}

TEST_F(SetupDialogTest, BrowseStartsInThePathsFolderAndWritesTheFolderAtOnce) {
    const std::string picture = Pics() + "/SUN.BMP";
    Store("Bitmap", "");
    std::string title, name, folder;
    HWND focus = nullptr, edit = nullptr;
    Run({
        ModalScript::Do([&](HWND d) {
            SetDlgItemTextA(d, kBitmapEdit, picture.c_str());
            uitest::Click(Item(d, kBrowse));
        }),
        ModalScript::Do([&](HWND files) {
            title = uitest::TextOf(files);
            name = uitest::TextOf(Item(files, edt1));
            char cwd[4096] = {};
            folder = getcwd(cwd, sizeof cwd) ? cwd : "";
            uitest::Click(Item(files, IDOK));
        }),
        ModalScript::Do([&](HWND d) {
            focus = GetFocus();
            edit = Item(d, kBitmapEdit);
            uitest::Click(Item(d, IDCANCEL));
        }),
    });
    EXPECT_EQ(title, "Select Bitmap");
    EXPECT_EQ(name, "SUN.BMP");
    EXPECT_EQ(folder, Pics());
    EXPECT_EQ(focus, edit);
    // The folder is written at once and stays after Cancel; the picture itself waits for OK.
    EXPECT_EQ(Stored("BMPDirectory"), Pics());
    EXPECT_EQ(Stored("Bitmap"), "");
}

TEST_F(SetupDialogTest, BrowseOnABareNameStartsInTheStoredFolderAndFillsTheEdit) {
    Store("BMPDirectory", Pics());
    std::string name, folder, shown;
    Run({
        ModalScript::Do([&](HWND d) {
            SetDlgItemTextA(d, kBitmapEdit, "SUN.BMP");
            uitest::Click(Item(d, kBrowse));
        }),
        ModalScript::Do([&](HWND files) {
            name = uitest::TextOf(Item(files, edt1));
            char cwd[4096] = {};
            folder = getcwd(cwd, sizeof cwd) ? cwd : "";
            SetDlgItemTextA(files, edt1, "SUN.BMP");
            uitest::Click(Item(files, IDOK));
        }),
        ModalScript::Do([&](HWND d) {
            shown = uitest::TextOf(Item(d, kBitmapEdit));
            uitest::Click(Item(d, IDOK));
        }),
    });
    EXPECT_EQ(name, "");
    EXPECT_EQ(folder, Pics());
    EXPECT_EQ(shown, Pics() + "/SUN.BMP");
    EXPECT_EQ(Stored("Bitmap"), Pics() + "/SUN.BMP");
}

TEST_F(SetupDialogTest, CancelKeepsAColourAndAFontChosenInTheirDialogs) {
    COLORREF shown = 0;
    std::string face;
    Run({
        Press(kColor),
        ModalScript::Do([&](HWND colours) {
            // The basic colour of row 4, column 5: RGB(0, 0, 255).
            HWND grid = Item(colours, 0x02D0);
            RECT r;
            GetClientRect(grid, &r);
            uitest::ClickClient(grid, r.right * 4 / 8 + r.right / 16,
                                r.bottom * 3 / 6 + r.bottom / 12);
        }),
        ModalScript::Do([&](HWND colours) { uitest::Click(Item(colours, IDOK)); }),
        ModalScript::Do([&](HWND d) {
            shown = SwatchColor(d);
            uitest::Click(Item(d, kFont));
        }),
        ModalScript::Do([&](HWND fonts) {
            HWND faces = Item(fonts, 0x0460);
            const int i =
                static_cast<int>(SendMessageA(faces, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>("DejaVu Serif")));
            ASSERT_GE(i, 0);
            SendMessageA(faces, LB_SETTOPINDEX, static_cast<WPARAM>(i), 0);
            RECT r;
            SendMessageA(faces, LB_GETITEMRECT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&r));
            uitest::ClickAt(uitest::ScreenPoint(faces, r.left + 10, (r.top + r.bottom) / 2));
        }),
        ModalScript::Do([&](HWND fonts) {
            face = uitest::TextOf(Item(fonts, 0x0480));
            uitest::Click(Item(fonts, IDOK));
        }),
        ModalScript::Do([&](HWND d) {
            SetDlgItemTextA(d, kMessageEdit, "not kept");
            uitest::Click(Item(d, IDCANCEL));
        }),
    });
    EXPECT_EQ(shown, RGB(0, 0, 255));
    EXPECT_EQ(face, "DejaVu Serif");
    EXPECT_EQ(Stored("Color"), std::to_string(RGB(0, 0, 255)));
    MProfileFont font = SaverSettings::MessageFont();
    EXPECT_STREQ(font.GetLogFont().lfFaceName, "DejaVu Serif");
    EXPECT_GT(font.GetPointSize(), 0);
    EXPECT_EQ(Stored("Message"), "<missing>");
}

TEST_F(SetupDialogTest, TheFontDialogStartsFromTheStoredFontAndItsCancelChangesNothing) {
    LOGFONTA lf{};
    lf.lfHeight = -27;
    lf.lfWeight = FW_BOLD;
    lstrcpynA(lf.lfFaceName, "DejaVu Serif", LF_FACESIZE);
    SaverSettings::MessageFont().Store(lf, RGB(255, 0, 0), "Bold", 20);
    const std::string before = ReadWholeFile(SettingsFile());
    std::string face, size;
    Run({
        Press(kFont),
        ModalScript::Do([&](HWND fonts) {
            face = uitest::TextOf(Item(fonts, 0x0480));
            size = uitest::TextOf(Item(fonts, 0x0482));
            uitest::Key(VK_ESCAPE);
        }),
        Press(IDCANCEL),
    });
    EXPECT_EQ(face, "DejaVu Serif");
    EXPECT_EQ(size, "20");
    EXPECT_EQ(ReadWholeFile(SettingsFile()), before);
}

TEST_F(SetupDialogTest, HelpAndF1AskForTheSetupTopic) {
    Run({
        Press(kHelp),
        ModalScript::Do([&](HWND d) {
            SetFocus(Item(d, kMessageEdit));
            uitest::Key(VK_F1);
        }),
        Press(IDCANCEL),
    });
    const std::vector<std::pair<DWORD_PTR, UINT>> want{{2000, HELP_CONTEXT}, {2000, HELP_CONTEXT}};
    EXPECT_EQ(m_app.help, want);
}

TEST_F(SetupDialogTest, AnEffectsSetupRunsTheDialogAndRestartsAfterOk) {
    InstallSetupDialog();
    auto* effect = new SaverEffect();
    HWND hwnd = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(effect->AttachFullScreen(hwnd));
    EXPECT_EQ(effect->GetStepInterval(), 0);
    std::string caption;
    bool accepted = false;
    {
        ModalScript script({ModalScript::Do([&](HWND d) {
            caption = uitest::TextOf(d);
            Scroll(d, SB_THUMBPOSITION, 40);
            uitest::Click(Item(d, IDOK));
        })});
        accepted = effect->Setup(effect);
    }
    EXPECT_TRUE(accepted);
    EXPECT_EQ(caption, "Screen Saver Setup");
    EXPECT_EQ(effect->GetStepInterval(), 400);
    {
        ModalScript script({ModalScript::Do([&](HWND d) {
            Scroll(d, SB_THUMBPOSITION, 90);
            uitest::Click(Item(d, IDCANCEL));
        })});
        EXPECT_FALSE(effect->Setup(effect));
    }
    EXPECT_EQ(effect->GetStepInterval(), 400);
    EXPECT_EQ(Stored("Speed"), "400");
    effect->DestroyWindow();
    delete effect;
    SaverEffect::ReleaseCanvas();
    ScratchBitmapPool::Instance().DeleteFreeBitmaps();
    SaverEffect::SetSetupDialogRunner(nullptr);
}

} // namespace
