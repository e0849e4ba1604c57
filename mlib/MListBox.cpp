/*
 * Defines MListBox's run-time class record, which names no base record.
 */
#include "mlib/MListBox.h"

const MRuntimeClass MListBox::s_runtimeClass = {"MListBox", sizeof(MListBox), 0xFFFF, nullptr,
                                                nullptr};
