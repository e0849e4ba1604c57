// SaverController: starts and ends the full-screen saver; its behaviour lives in its own unit.
#pragma once

#include "platform/fw/CWnd.h"

class SaverController : public CWnd {
public:
    // Input the running saver window forwards once input forwarding is on.
    void OnMouseMove(UINT /*flags*/, POINT /*point*/) override {}
    void OnKeyUp(UINT /*vk*/, UINT /*repeat*/, UINT /*flags*/) override {}
    void OnSysKeyUp(UINT /*vk*/, UINT /*repeat*/, UINT /*flags*/) override {}
    void OnLButtonUp(UINT /*flags*/, POINT /*point*/) override {}
    void OnMButtonUp(UINT /*flags*/, POINT /*point*/) override {}
    void OnRButtonUp(UINT /*flags*/, POINT /*point*/) override {}
};
