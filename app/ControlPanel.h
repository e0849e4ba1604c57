// ControlPanel: the main window's whole client area, a modeless child dialog (template 300):
// the list of saver types (400), the time-out field (401), the Setup button (402), the status
// line (403), the preview area (404) and the live date and time displays.
//
// Filling the list selects the stored ScreenSaver entry (the first entry when none matches) and
// starts timer 2; half a second later the preview of the selection is made. Choosing another
// entry stores it and replaces the preview. The time-out is stored as typed when the field
// loses the focus after a change. Setup (the button, Enter, a double-click in the list, or the
// main window's command) runs the preview's Setup dialog with the watch suspended.
//
// The preview is remembered process-wide by the list index it was made for
// (s_nLastSelection), so a panel made again after being dropped while minimised shows the
// placeholder until another type is chosen.
#pragma once

#include "mlib/MDialog.h"
#include "mlib/MEditInt.h"
#include "mlib/MListBox.h"

class SaverEffect;

class ControlPanel : public MDialog {
public:
    enum ControlId : int {
        kListId = 400,
        kTimeoutId = 401,
        kSetupButtonId = 402,
        kStatusLineId = 403,
        kPreviewId = 404,
    };
    enum TimerId : UINT_PTR {
        kPromptTimerId = 1,
        kPreviewTimerId = 2,
    };
    static constexpr UINT kPromptPeriodMs = 5000;
    static constexpr UINT kPreviewDelayMs = 500;
    static constexpr UINT kTemplateId = 300;

    ControlPanel();
    ~ControlPanel() override;

    // Makes the panel's window from template 300 as a child of `parent`.
    BOOL Create(CWnd* parent);

    BOOL OnInitDialog() override;
    // Enter: the Setup dialog. Escape: nothing, the panel never closes itself.
    void OnOK() override;
    void OnCancel() override;

    // Shows string `stringId` on the status line and (re)starts the five-second clearing.
    void ShowPrompt(UINT stringId);
    // Shows `text` on the status line until the next prompt replaces it.
    void ShowNotice(const char* text);
    // Fills the list with the saver type names, selects the stored one and starts timer 2.
    void FillList();
    // Makes the preview of the selected type, unless it was made for this entry already.
    void OnSelectionChange();
    // Runs the Setup dialog of the preview with the watch suspended; nothing without a preview.
    void RunSetup();
    // Destroys the preview's window if it still exists and deletes the preview.
    void DestroyPreview();
    // Stores the typed time-out when it changed; what losing the focus does.
    void StoreTimeoutIfChanged();

    SaverEffect* GetPreview() const { return m_pPreview; }
    MListBox& GetList() { return m_list; }
    MEditInt& GetTimeoutEdit() { return m_timeoutEdit; }
    BOOL IsTimeoutChanged() const { return m_bTimeoutChanged; }
    // The list index the current preview was made for (-2 before any).
    static int GetLastSelection() { return s_nLastSelection; }
    static void ResetLastSelection() { s_nLastSelection = -2; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    void SetStatusText(const char* text);

    MListBox m_list;
    MEditInt m_timeoutEdit;
    BOOL m_bTimeoutChanged = FALSE;
    SaverEffect* m_pPreview = nullptr;
    RECT m_previewRect{};

    static int s_nLastSelection;
};
