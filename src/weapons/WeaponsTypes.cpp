/*
 * Registers the weapons and their projectiles as scene components and publishes probes that report
 * ammunition, paint splashes and projectiles in flight. The probes hold no state of their own:
 * each looks up the live objects when it is read. Where a manager, the HUD label or a weapon is
 * absent, the ammunition probes give no value, while the splash probes fall back to 0 or "".
 */
#include "src/weapons/WeaponsTypes.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Probes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serialize/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "src/core/ItemNames.h"
#include "src/hud/GameUIManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/weapons/BolaPinturaBehaviour.h"
#include "src/weapons/PiedraBehaviour.h"
#include "src/weapons/PistolaPinturaBehaviour.h"
#include "src/weapons/TirachinasBehaviour.h"

using namespace engine;

namespace {

void RegisterWeapons() {
    // Both weapons name PuzleItemBehaviour as their base, so only the fields they add are listed
    // here.
    TypeRegistry::Component<TirachinasBehaviour>("TirachinasBehaviour")
        .Base<PuzleItemBehaviour>()
        .Field("piedraTemplate", &TirachinasBehaviour::piedraTemplate)
        .Field("shootPoint", &TirachinasBehaviour::shootPoint)
        .Field("conMunicion", &TirachinasBehaviour::conMunicion)
        .Field("sinMunicion", &TirachinasBehaviour::sinMunicion)
        .Field("municion", &TirachinasBehaviour::municion);
    TypeRegistry::Component<PistolaPinturaBehaviour>("PistolaPinturaBehaviour")
        .Base<PuzleItemBehaviour>()
        .Field("bolaTemplate", &PistolaPinturaBehaviour::bolaTemplate)
        .Field("shootPoint", &PistolaPinturaBehaviour::shootPoint)
        .Field("municion", &PistolaPinturaBehaviour::municion)
        .Field("ballMesh", &PistolaPinturaBehaviour::ballMesh);
    // Has no fields: a stone's behaviour is fixed by its constants.
    TypeRegistry::Component<PiedraBehaviour>("PiedraBehaviour");
    // With colisioned stored as true, a ball ignores every contact and goes only when its 20 s are
    // up.
    TypeRegistry::Component<BolaPinturaBehaviour>("BolaPinturaBehaviour")
        .Field("manchas", &BolaPinturaBehaviour::manchas)
        .Field("colisioned", &BolaPinturaBehaviour::colisioned)
        .Field("meshID", &BolaPinturaBehaviour::meshID);
}

// The magazine of the catalogue's live weapon of that name, or nothing when it has none.
std::optional<ProbeValue> Municion(std::string_view itemName) {
    // For "municion.PISTOLA_PINTURA" the suffix parses to the item's name, the manager returns the
    // item, and the cast to the gun succeeds and gives its count. An unknown name, or an item that
    // is not in the catalogue, ends the search early.
    PuzleItemName name = PuzleItemName::NONE;
    if (!InteractableItemsManager::instance || !Parse(itemName, name)) return std::nullopt;
    PuzleItemBehaviour* item = InteractableItemsManager::instance->GetPuzleItem(name);
    if (!item) return std::nullopt;
    // The manager returns the base type, so the casts find out which weapon it is; an item that is
    // neither falls through to no value.
    if (const auto* slingshot = dynamic_cast<TirachinasBehaviour*>(item)) return slingshot->municion;
    if (const auto* gun = dynamic_cast<PistolaPinturaBehaviour*>(item)) return gun->municion;
    return std::nullopt;
}

void RegisterProbes() {
    // municion.TIRACHINAS, municion.PISTOLA_PINTURA: stones or balls left in the live weapon.
    Probes::RegisterPrefix("municion.", [](std::string_view suffix) { return Municion(suffix); });
    // municionText: the HUD's ammunition label as drawn.
    Probes::Register("municionText", []() -> std::optional<ProbeValue> {
        const GameUIManager* hud = GameUIManager::instance;
        // The label is a reference of its own and may be unset even when the HUD exists.
        if (!hud || !hud->municionText) return std::nullopt;
        return hud->municionText->text;
    });
    // paintSplashes: splashes left by paint balls that still exist; paintSplashColor: the newest one's
    // material, "" before the first; paintSplashOn: the name of what the newest one sticks to.
    Probes::Register("paintSplashes", [] { return static_cast<int>(BolaPinturaBehaviour::Splashes().size()); });
    // Splashes() has already dropped the destroyed ones, so if the newest splash is gone the one
    // before it answers.
    Probes::Register("paintSplashColor", []() -> std::optional<ProbeValue> {
        const auto splashes = BolaPinturaBehaviour::Splashes();
        if (splashes.empty()) return ProbeValue(std::string());
        // The renderer may sit on a child of the splash prefab, so the children are searched too.
        const MeshRenderer* renderer = splashes.back()->GetComponentInChildren<MeshRenderer>();
        return ProbeValue(renderer ? renderer->material : std::string());
    });
    Probes::Register("paintSplashOn", []() -> std::optional<ProbeValue> {
        const auto splashes = BolaPinturaBehaviour::Splashes();
        // A splash without a parent reads as "", the same as no splash at all.
        const Transform* parent = splashes.empty() ? nullptr : splashes.back()->transform().parent();
        return ProbeValue(parent ? parent->gameObject().name() : std::string());
    });
    // stonesInFlight / paintBallsInFlight: live projectiles of either weapon.
    Probes::Register("stonesInFlight", [] { return static_cast<int>(GameObject::FindGameObjectsWithTag("Piedra").size()); });
    // Counted by tag, so the prefab must carry "BolaPintura". A ball that has hit something is
    // hidden at once but still counts until it is destroyed 0.1 s later.
    Probes::Register("paintBallsInFlight",
                     [] { return static_cast<int>(GameObject::FindGameObjectsWithTag("BolaPintura").size()); });
}

}  // namespace

void RegisterWeaponsTypes() {
    RegisterWeapons();
    RegisterProbes();
}
