/*
 * Slides a container along local x or z and switches its navigation cut with it.
 * SetStartConfiguration builds the two target positions that the animations move to, so it has to
 * run before either of them.
 */
#include "src/items/Drawer.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavmeshCut.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void Drawer::Initialize() {
    interactableItemName = InteractableItemName::DRAWER;
    if (!navMeshCut) navMeshCut = GetComponent<NavmeshCut>();
    ContainerBehaviour::Initialize();
}

void Drawer::SetStartConfiguration() {
    Transform& t = mTrans ? *mTrans : transform();
    // Only the sliding coordinate is replaced: with FORWARD, a local position of (1, 2, 5) and an
    // openedPosition of 0.4 give the opened target (1, 2, 0.4).
    const Vector3 p = t.localPosition();
    if (axisType == AxisType::FORWARD) {
        openedPositionV3 = {p.x, p.y, openedPosition};
        closedPositionV3 = {p.x, p.y, closedPosition};
    } else {
        openedPositionV3 = {openedPosition, p.y, p.z};
        closedPositionV3 = {closedPosition, p.y, p.z};
    }
    const bool closed = startingState == ContainerState::CLOSED || startingState == ContainerState::CLOSED_WITH_KEY;
    t.SetLocalPosition(closed ? closedPositionV3 : openedPositionV3);
    // A locked drawer counts as closed here, so its cut is off, unlike that of a locked door.
    SetCut(navMeshCut.get(), !closed);
}

void Drawer::OnStartOpen() {
    SetCut(navMeshCut.get(), true);
    ContainerBehaviour::OnStartOpen();
}

void Drawer::Close() {
    SetCut(navMeshCut.get(), false);
    ContainerBehaviour::Close();
}

void Drawer::OnAnimateOpen() {
    Tween tween = Tweens::LocalMove(*mTrans, openedPositionV3, openTime);
    Finish(tween, true);
}

void Drawer::OnAnimateClose() {
    Tween tween = Tweens::LocalMove(*mTrans, closedPositionV3, closeTime);
    Finish(tween, false);
}

// Writes the number only; openedPositionV3 keeps its value until SetStartConfiguration runs again.
void Drawer::GetOpenedPosition() {
    const Vector3 p = transform().localPosition();
    openedPosition = axisType == AxisType::FORWARD ? p.z : p.x;
}

void Drawer::GetClosedPosition() {
    const Vector3 p = transform().localPosition();
    closedPosition = axisType == AxisType::FORWARD ? p.z : p.x;
}
