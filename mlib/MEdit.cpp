/*
 * Defines MEdit's run-time class record, linked to MDNDEdit's as base.
 */
#include "mlib/MEdit.h"

const MRuntimeClass MEdit::s_runtimeClass = {"MEdit", sizeof(MEdit), 0xFFFF, nullptr,
                                             &MDNDEdit::s_runtimeClass};
