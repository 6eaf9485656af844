#pragma once
#include "engine/core/WorldSubsystem.h"

namespace engine {

// The world's input phase: at the start of every frame it applies the events hosts fed since the
// previous frame (see Input). It is created by the first feed, or by whoever needs input first
// (the UI's event system creates it before itself so that it runs first).
class InputSystem final : public WorldSubsystem {
public:
    ~InputSystem() override;
    void FrameStart() override;
};

}  // namespace engine
