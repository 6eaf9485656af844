#pragma once
#include <string>

#include "src/core/ItemNames.h"

namespace engine {
class Transform;
}  // namespace engine

class PuzleItemBehaviour;

// What every machine does the same way: look at the hand, show a timed message, play a sound at
// itself, make a noise for the enemy.
namespace MachineUse {

PuzleItemBehaviour* Held();  // the item in the hand, or nullptr
bool Holding(PuzleItemName name);
bool HoldingIdCard();
// Shows a translation term for `seconds`; an empty term shows nothing.
void ShowMessage(const std::string& term, float seconds);
void PlayAt(const char* group, engine::Transform& at);
void Noise(const engine::Transform& at, float strength);

inline constexpr float kTryMessageSeconds = 10.f;

}  // namespace MachineUse
