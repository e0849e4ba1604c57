// Shared pieces of the window-side library's tests: an application object that records help
// requests, a script that drives modal loops, and real input helpers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/fw/CWinApp.h"
#include "platform/ui/Install.h"
#include "platform/ui/ModalLoop.h"
#include "tests/platform/fw/FwTestSupport.h"

namespace mlibtest {

class TestApp : public CWinApp {
public:
    void WinHelp(DWORD_PTR data, UINT cmd) override { help.push_back({data, cmd}); }
    std::vector<std::pair<DWORD_PTR, UINT>> help;
};

using fwtest::Click;
using fwtest::Key;
using fwtest::Script;
using fwtest::Text;

class MlibUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::Install();
        headless::ResetDesktop();
    }
    TestApp m_app;
};

} // namespace mlibtest
