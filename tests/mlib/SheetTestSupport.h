// Helpers of the property sheet tests: two page templates, an application that records help
// requests, and pages and a sheet that record their hooks.
#pragma once

#include <string>
#include <vector>

#include "mlib/MPropertyPage.h"
#include "mlib/MPropertySheet.h"
#include "platform/core/ResourceTable.h"
#include "platform/fw/CWinApp.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace sheettest {

// SetUp registers the two templates under these ids, so a RecordingPage built with one of them
// gets the matching template.
constexpr UINT kFirstPage = 41001;
constexpr UINT kSecondPage = 41002;

inline const DialogItemTemplate kFirstItems[] = {dlg::AutoCheckBox("&One", 10, 7, 7, 60, 10)};
inline const DialogItemTemplate kSecondItems[] = {dlg::AutoCheckBox("&Two", 11, 7, 7, 60, 10)};
// The last number is the count of items and has to grow with the array.
inline const DialogTemplate kFirst = {WS_CHILD | DS_SETFONT, 0, 0,           0, 150, 60, "First",
                                      "MS Sans Serif",       8, kFirstItems, 1};
inline const DialogTemplate kSecond = {
    WS_CHILD | DS_SETFONT, 0, 0, 0, 150, 60, "Second", "MS Sans Serif", 8, kSecondItems, 1};

class HelpApp : public CWinApp {
public:
    void WinHelp(DWORD_PTR data, UINT cmd) override { help.push_back({data, cmd}); }
    // Every id is logged and reported as handled, whichever it is.
    BOOL OnCmdMsg(UINT id) override {
        commands.push_back(id);
        return TRUE;
    }
    std::vector<std::pair<DWORD_PTR, UINT>> help;
    std::vector<UINT> commands;
};

class RecordingPage : public MPropertyPage {
public:
    explicit RecordingPage(UINT templateId) : MPropertyPage(templateId) {}
    // The base version is not called: allowLeave alone decides, and a refused attempt is logged
    // too.
    BOOL OnKillActive() override {
        log.push_back("killactive");
        return allowLeave;
    }
    void OnOK() override { log.push_back("ok"); }
    // Only a save can be refused. With acceptHook FALSE, DataHook(TRUE) logs "hook(true)" and
    // returns FALSE, while DataHook(FALSE) still returns TRUE.
    BOOL DataHook(BOOL save) override {
        log.push_back(save ? "hook(true)" : "hook(false)");
        return save ? acceptHook : TRUE;
    }
    std::vector<std::string> log;
    BOOL allowLeave = TRUE;
    BOOL acceptHook = TRUE;
};

class RecordingSheet : public MPropertySheet {
public:
    using MPropertySheet::MPropertySheet;
    // Answers as the page's hook does, but into the sheet's own log, so the two logs do not show
    // which hook ran first.
    BOOL DataHook(BOOL save) override {
        log.push_back(save ? "hook(true)" : "hook(false)");
        return save ? acceptHook : TRUE;
    }
    std::vector<std::string> log;
    BOOL acceptHook = TRUE;
};

class SheetTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform::AddResource({5, nullptr, kFirstPage, nullptr, &kFirst, 0, 0});
        platform::AddResource({5, nullptr, kSecondPage, nullptr, &kSecond, 0, 0});
    }
    // SetUp adds the templates anew for each test, so they are taken out here, before the base
    // class cleans up.
    void TearDown() override {
        platform::RemoveAddedResources();
        UiTest::TearDown();
    }
    // Constructed with the fixture, so it exists before SetUp runs and outlives TearDown.
    HelpApp m_app;
};

} // namespace sheettest
