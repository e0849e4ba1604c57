/*
 * Runs the settings panel: it connects the saver list, the time-out field and the live preview to
 * the stored settings. Filling the list starts a one-shot timer whose expiry goes through the same
 * OnSelectionChange as a user's choice, which stores the name and swaps the preview. Setup works
 * on that preview object, so it needs one to exist. Changes that affect the watch are passed on
 * through MainFrame::AfterSettingsChanged.
 */
#include "app/ControlPanel.h"

#include "app/MainFrame.h"
#include "controls/StatusLine.h"
#include "mlib/MString.h"
#include "saver/EffectFactory.h"
#include "saver/SaverEffect.h"
#include "settings/SaverSettings.h"
#include "watch/SaverController.h"

// Neither a list index nor LB_ERR (-1), so the first OnSelectionChange never takes the early
// return.
int ControlPanel::s_nLastSelection = -2;

namespace {

// Shows the wait cursor for as long as it lives.
class WaitCursor {
public:
    WaitCursor() : m_previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    // SetCursor returned null if no cursor was shown before; the arrow is used then.
    ~WaitCursor() { SetCursor(m_previous ? m_previous : LoadCursorA(nullptr, IDC_ARROW)); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

} // namespace

ControlPanel::ControlPanel() : MDialog(kTemplateId) {}

ControlPanel::~ControlPanel() {
    DestroyPreview();
}

BOOL ControlPanel::Create(CWnd* parent) {
    return MDialog::Create(kTemplateId, parent);
}

BOOL ControlPanel::OnInitDialog() {
    MDialog::OnInitDialog();
    m_bTimeoutChanged = FALSE;
    m_list.SubclassWindow(::GetDlgItem(m_hWnd, kListId));
    m_timeoutEdit.SubclassWindow(::GetDlgItem(m_hWnd, kTimeoutId));
    MProfileString timeout = SaverSettings::TimeoutText();
    ::SetWindowTextA(m_timeoutEdit.m_hWnd, timeout.Read());
    FillList();
    // Putting the stored text in raised the change notification; nothing was typed yet.
    m_bTimeoutChanged = FALSE;
    return TRUE;
}

void ControlPanel::OnOK() {
    RunSetup();
}

void ControlPanel::OnCancel() {}

void ControlPanel::ShowPrompt(UINT stringId) {
    MString text(stringId);
    SetStatusText(text);
    ::SetTimer(m_hWnd, kPromptTimerId, kPromptPeriodMs, nullptr);
}

void ControlPanel::ShowNotice(const char* text) {
    ::KillTimer(m_hWnd, kPromptTimerId);
    // With the prompt timer stopped first, an earlier prompt's clearing cannot wipe this text.
    SetStatusText(text);
}

void ControlPanel::SetStatusText(const char* text) {
    // The status line's object belongs to its window class; it is found through the window.
    if (auto* status = dynamic_cast<StatusLine*>(
            CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kStatusLineId))))
        status->SetText(text);
}

void ControlPanel::FillList() {
    MProfileString stored = SaverSettings::ScreenSaver();
    MString wanted = stored.Read();
    m_list.ResetContent();
    // An id whose string does not load adds no entry, so a list index need not equal the id's
    // offset from kRandomSaverNameId. The stored name is therefore looked up by its text below.
    for (UINT id = kRandomSaverNameId; id <= kLastSaverNameId; ++id) {
        char name[256] = {};
        if (::LoadStringA(::GetModuleHandleA(nullptr), id, name, sizeof name) > 0)
            m_list.AddString(name);
    }
    int selected = LB_ERR;
    for (int i = 0, n = m_list.GetCount(); i < n && selected == LB_ERR; ++i) {
        char text[256] = {};
        m_list.GetText(i, text);
        if (wanted == text)
            selected = i;
    }
    // SetCurSel sends no LBN_SELCHANGE, so the timer started next is what brings up the first
    // preview.
    m_list.SetCurSel(selected == LB_ERR ? 0 : selected);
    ::SetTimer(m_hWnd, kPreviewTimerId, kPreviewDelayMs, nullptr);
}

// Stores the selected name, then replaces the window with id 404 by a new preview in the same
// place. The index is recorded last and makes a repeated call for the same entry return at once.
void ControlPanel::OnSelectionChange() {
    int sel = m_list.GetCurSel();
    if (sel == s_nLastSelection)
        return;
    WaitCursor wait;

    char text[256] = {};
    if (sel != LB_ERR)
        m_list.GetText(sel, text);
    MProfileString stored = SaverSettings::ScreenSaver();
    stored.Write(text);

    // The placeholder the first time, the previous preview afterwards: both have id 404.
    if (HWND old = ::GetDlgItem(m_hWnd, kPreviewId)) {
        // The place has to be read while the old window still exists. It comes in screen
        // coordinates, and mapping both corners turns it into the client coordinates a child
        // window is created with.
        RECT r;
        ::GetWindowRect(old, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        m_previewRect = r;
        ::DestroyWindow(old);
    }
    // The old preview's window is already gone by now, so this mainly deletes its object and
    // clears the pointer.
    DestroyPreview();
    ::UpdateWindow(m_hWnd);

    m_pPreview = EffectFactory(m_hWnd, m_previewRect, WS_CHILD);
    ::UpdateWindow(m_hWnd);
    s_nLastSelection = sel;
}

// Setup runs a modal loop in which other messages are handled, so the frame may be gone when it
// returns; in that case nothing more is touched.
void ControlPanel::RunSetup() {
    if (!m_pPreview)
        return;
    if (MainFrame* frame = MainFrame::FromApp())
        if (SaverController* controller = frame->GetController())
            controller->SetSuspended(TRUE);
    bool ok = m_pPreview->Setup(this);
    // The frame and its controller are looked up again: nothing found before the modal loop
    // is trusted after it.
    MainFrame* frame = MainFrame::FromApp();
    if (!frame || !::IsWindow(frame->m_hWnd))
        return;
    // The new settings are loaded while the watch is still suspended, so it resumes with them in
    // place.
    if (ok)
        frame->AfterSettingsChanged();
    if (SaverController* controller = frame->GetController())
        controller->SetSuspended(FALSE);
}

// Runs from OnDestroy and again from the destructor; the cleared pointer makes the second call do
// nothing.
void ControlPanel::DestroyPreview() {
    if (!m_pPreview)
        return;
    if (::IsWindow(m_pPreview->m_hWnd))
        m_pPreview->DestroyWindow();
    delete m_pPreview;
    m_pPreview = nullptr;
}

// The focus can leave the field without an edit; the flag then spares a needless write and reload.
// After storing, it is cleared until the next EN_CHANGE.
void ControlPanel::StoreTimeoutIfChanged() {
    if (!m_bTimeoutChanged)
        return;
    char text[256] = {};
    ::GetWindowTextA(m_timeoutEdit.m_hWnd, text, sizeof text);
    MProfileString timeout = SaverSettings::TimeoutText();
    timeout.Write(text);
    if (MainFrame* frame = MainFrame::FromApp())
        frame->AfterSettingsChanged();
    m_bTimeoutChanged = FALSE;
}

BOOL ControlPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kListId && code == LBN_SELCHANGE) {
        OnSelectionChange();
        return TRUE;
    }
    if (id == kListId && code == LBN_DBLCLK) {
        RunSetup();
        return TRUE;
    }
    if (id == kSetupButtonId && code == BN_CLICKED) {
        RunSetup();
        return TRUE;
    }
    if (id == kTimeoutId && code == EN_CHANGE) {
        m_bTimeoutChanged = TRUE;
        return TRUE;
    }
    if (id == kTimeoutId && code == EN_KILLFOCUS) {
        StoreTimeoutIfChanged();
        return TRUE;
    }
    return MDialog::OnCommand(wParam, lParam);
}

void ControlPanel::OnTimer(UINT_PTR id) {
    if (id == kPromptTimerId) {
        ::KillTimer(m_hWnd, kPromptTimerId);
        SetStatusText("");
        return;
    }
    if (id == kPreviewTimerId) {
        ::KillTimer(m_hWnd, kPreviewTimerId);
        // A window timer repeats until it is killed, so killing it first makes this a single,
        // delayed call.
        OnSelectionChange();
        return;
    }
    MDialog::OnTimer(id);
}

void ControlPanel::OnDestroy() {
    ::KillTimer(m_hWnd, kPromptTimerId);
    ::KillTimer(m_hWnd, kPreviewTimerId);
    // WM_DESTROY reaches the parent before its children are destroyed, so the preview can still be
    // taken down in order here.
    DestroyPreview();
    MDialog::OnDestroy();
}
