// MEdit: an MDNDEdit under its own run-time class ("MEdit", based on MDNDEdit). The program
// uses nothing beyond the framework's edit control.
#pragma once

#include "mlib/MDNDEdit.h"

class MEdit : public MDNDEdit {
public:
    const MRuntimeClass* ClassOf() const override { return &s_runtimeClass; }

    static const MRuntimeClass s_runtimeClass;
};
