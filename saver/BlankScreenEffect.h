// BlankScreenEffect: "Blank Screen", the window in the background colour and nothing else. Also
// what the factory makes of a saver type name it does not know.
#pragma once

#include "saver/SaverEffect.h"

class BlankScreenEffect : public SaverEffect {
public:
    BlankScreenEffect() : SaverEffect(false) {}
};
