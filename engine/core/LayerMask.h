#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 named layers. A few engine layers have fixed slots; the game names the rest from content.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kEverything = -1;

    static int NameToLayer(std::string_view name);  // -1 when unknown
    static const std::string& LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string_view> names);
    static bool SetLayerName(int layer, std::string name);
    static void ResetToDefaults();
};

}  // namespace engine
