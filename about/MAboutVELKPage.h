// MAboutVELKPage: the page of the About sheet (template 20907): the program's icon on its
// button (1083), the title (1000) and version line (1006), the picture painted below them (its
// top at the invisible control 1001, centred across the page) and the notice about copying
// (1007) in a small Arial that follows the dialog base units.
#pragma once

#include "about/AboutIconButton.h"
#include "mlib/MPropertyPage.h"

class MAboutVELKPage : public MPropertyPage {
public:
    // String ids of the title and the version line (0: left out), the bitmap resource id of
    // the picture and the icon resource id.
    MAboutVELKPage(UINT titleId, UINT versionId, UINT bitmapId, UINT iconId);
    ~MAboutVELKPage() override;

    BOOL OnInitDialog() override;

    // The character height of the notice font: one less than five eighths of the dialog base
    // unit height.
    static int NoticeCharacterHeight();
    HFONT GetNoticeFont() const { return m_noticeFont; }

protected:
    void OnPaint() override;

private:
    UINT m_titleId;
    UINT m_versionId;
    UINT m_bitmapId;
    UINT m_iconId;
    AboutIconButton m_iconButton;
    HFONT m_noticeFont{nullptr};
};
