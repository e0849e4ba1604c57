// CColorDialog: the framework's colour dialog, starting from `initial` (with CC_RGBINIT when it
// is not black) and answering the chosen colour. The 16 custom colours are shared by every
// colour dialog of the process.
#pragma once

#include "platform/fw/CCommonDialog.h"

class CColorDialog : public CCommonDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    static COLORREF* GetSavedCustomColors() { return clrSavedCustom; }

    CHOOSECOLORA m_cc{};
    static COLORREF clrSavedCustom[16];
};
