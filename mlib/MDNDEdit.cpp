/*
 * Defines the run-time class record whose address identifies MDNDEdit objects.
 */
#include "mlib/MDNDEdit.h"

const MRuntimeClass MDNDEdit::s_runtimeClass = {"MDNDEdit", sizeof(MDNDEdit), 0xFFFF, nullptr,
                                                nullptr};
