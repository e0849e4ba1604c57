// SaverInputSink: where a full-screen effect sends the input it forwards.
//
// With input forwarding on, the effect's window passes every pointer move and every key and
// button release on to its sink, with the message's own arguments, and does nothing else with
// them. The sink decides what the input means (the watch's SaverController ends the saver with
// it). The handlers carry the names and arguments of the window's own message handlers, so a
// window class can be its own sink. The effect does not own its sink.
#pragma once

#include "platform/core/WinTypes.h"

class SaverInputSink {
public:
    virtual ~SaverInputSink() = default;

    virtual void OnMouseMove(UINT flags, POINT point) = 0;
    virtual void OnKeyUp(UINT vk, UINT repeat, UINT flags) = 0;
    virtual void OnSysKeyUp(UINT vk, UINT repeat, UINT flags) = 0;
    virtual void OnLButtonUp(UINT flags, POINT point) = 0;
    virtual void OnMButtonUp(UINT flags, POINT point) = 0;
    virtual void OnRButtonUp(UINT flags, POINT point) = 0;
    // The screen's size or its monitors changed while the full-screen window showed (it got
    // WM_DISPLAYCHANGE); the sink lays the saver out again or ends it. Nothing by default.
    virtual void OnDisplayChange() {}
};
