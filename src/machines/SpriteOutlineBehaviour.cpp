#include "src/machines/SpriteOutlineBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

using namespace engine;

void SpriteOutlineBehaviour::OnEnable() {
    img = GetComponent<Image>();
    Apply(kOutline);
}

// Every frame: another component may have changed the image meanwhile.
void SpriteOutlineBehaviour::Update() { Apply(kOutline); }

void SpriteOutlineBehaviour::OnDisable() { Apply(0.f); }

void SpriteOutlineBehaviour::Apply(float outline) {
    if (!img) return;
    img->outline = outline;
    img->outlineColor = colour;
}
