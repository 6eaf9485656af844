#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One entry of the map window: an icon, the map's name over a background, its description, and the
// button that chooses it. The current map's entry is drawn selected.
class MapSelectionItemBehaviour : public engine::Component {
public:
    engine::Ref<engine::GameObject> button;        // scene data: the clickable part
    engine::Ref<engine::GameObject> selectedIcon;  // scene data: the "you are here" mark
    engine::Ref<engine::Text> locationName;        // scene data; its parent carries the name's background
    engine::Ref<engine::Text> description;         // scene data
    engine::Ref<engine::Image> icon;               // scene data; its outline is the icon's shadow

    // Filled from the map table by the window.
    void Describe(const std::string& nameKey, const std::string& descriptionKey, const std::string& sprite,
                  engine::Color selected, engine::Color notSelected);
    void OnSelect();
    void UnSelect();
    bool isSelected() const { return selected_; }

private:
    void SetLook(bool selected);

    std::string sprite_;
    engine::Color selectedColor_ = engine::Color::white();
    engine::Color notSelectedColor_ = engine::Color::white();
    bool selected_ = false;
};
