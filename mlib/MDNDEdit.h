// MDNDEdit: the in-house library's edit control, the framework's CEdit under the library's
// name and run-time class ("MDNDEdit", schema 0xFFFF, no creation function; its base is the
// framework's edit class, which has no record on this platform). It adds no behaviour.
#pragma once

#include "mlib/MRuntimeClass.h"
#include "platform/fw/CEdit.h"

class MDNDEdit : public CEdit {
public:
    // The class's run-time record; derived edit classes answer their own.
    virtual const MRuntimeClass* ClassOf() const { return &s_runtimeClass; }

    static const MRuntimeClass s_runtimeClass;
};
