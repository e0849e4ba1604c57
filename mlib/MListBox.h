// MListBox: the framework's list box under the library's name and run-time class ("MListBox",
// schema 0xFFFF, no creation function; its base is the framework's list box class, which has
// no record on this platform). No added behaviour.
#pragma once

#include "mlib/MRuntimeClass.h"
#include "platform/fw/CListBox.h"

class MListBox : public CListBox {
public:
    virtual const MRuntimeClass* ClassOf() const { return &s_runtimeClass; }

    static const MRuntimeClass s_runtimeClass;
};
