#pragma once
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// What both weapons do to fire and to show their magazine on the HUD.
namespace WeaponShot {

// A projectile from `prefab` at the shoot point, pushed along the point's forward with `impulse`
// (no push when the forward is degenerate). nullptr, with the loader's error logged, when the
// prefab cannot be made.
engine::GameObject* Launch(const std::string& prefab, engine::Transform& shootPoint, float impulse);

// The HUD's half of a magazine check: the count, and the shoot or the recharge button.
void ShowMagazine(int municion);
// A weapon left the hand: neither button stays.
void HideButtons();

}  // namespace WeaponShot
