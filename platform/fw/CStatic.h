// CStatic: the framework's object for a system "static" control.
#pragma once

#include "platform/fw/CWnd.h"

class CStatic : public CWnd {
public:
    // Creates a static control with the given text and style (WS_CHILD is added) as child `id`
    // of `parent`.
    virtual BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    HANDLE SetImage(UINT type, HANDLE image) {
        return reinterpret_cast<HANDLE>(SendMessage(STM_SETIMAGE, type, reinterpret_cast<LPARAM>(image)));
    }
};
