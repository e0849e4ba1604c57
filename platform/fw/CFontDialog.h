// CFontDialog: the framework's font dialog. It starts from `initial` when given (the dialog then
// gets CF_INITTOLOGFONTSTRUCT) and answers the chosen logical font, colour, style name and
// size in tenths of a point. m_cf may be adjusted before DoModal; m_cf.lpszStyle points at a
// buffer of 64 characters.
#pragma once

#include <string>

#include "platform/fw/CCommonDialog.h"

class CFontDialog : public CCommonDialog {
public:
    explicit CFontDialog(const LOGFONTA* initial = nullptr,
                         DWORD flags = CF_EFFECTS | CF_SCREENFONTS, HDC printer = nullptr,
                         CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    void GetCurrentFont(LOGFONTA* font) const { *font = m_lf; }
    std::string GetFaceName() const { return m_lf.lfFaceName; }
    std::string GetStyleName() const { return m_szStyleName; }
    int GetSize() const { return m_cf.iPointSize; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsStrikeOut() const { return m_lf.lfStrikeOut ? TRUE : FALSE; }
    BOOL IsUnderline() const { return m_lf.lfUnderline ? TRUE : FALSE; }
    BOOL IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD ? TRUE : FALSE; }
    BOOL IsItalic() const { return m_lf.lfItalic ? TRUE : FALSE; }

    CHOOSEFONTA m_cf{};
    LOGFONTA m_lf{};

protected:
    char m_szStyleName[64] = {};
};
