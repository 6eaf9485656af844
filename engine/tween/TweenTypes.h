#pragma once

namespace engine {

// Scene data names of the tween module: the easings (by name or number), loop types and the
// TweenAnimation component. Listed in MORLATCH_REGISTRATIONS.
void RegisterTweenTypes();

}  // namespace engine
