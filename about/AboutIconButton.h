// AboutIconButton: the owner-drawn button of the About page that shows the program's icon at
// twice its size, in a black frame with a four-pixel drop shadow to the right and below. The
// button is disabled, so it never takes input; it is made 2 x SM_CXICON + 8 by 2 x SM_CYICON + 8
// pixels (72 x 72 for a 32 x 32 icon), which puts the icon at 64 x 64 inside the frame.
#pragma once

#include "platform/fw/CButton.h"

class AboutIconButton : public CButton {
public:
    // The icon is icon resource `iconId` of the program.
    explicit AboutIconButton(UINT iconId = 0) : m_iconId(iconId) {}
    void SetIconId(UINT iconId) { m_iconId = iconId; }

    // Draws the framed, doubled icon over what the button showed before: the icon's
    // transparent parts keep that image. A missing icon draws nothing.
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

private:
    UINT m_iconId;
};
