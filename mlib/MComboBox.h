// MComboBox: the framework's combo box under the library's name. It reports the framework's
// class as its own and adds no behaviour.
#pragma once

#include "platform/fw/CComboBox.h"

class MComboBox : public CComboBox {};
