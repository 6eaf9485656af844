#pragma once
#include "engine/core/Component.h"

// How full a fuel can is: filled at the fuel machine, emptied into the kart.
class FuelCanLevel : public engine::Component {
public:
    bool lleno = false;  // scene data
};
