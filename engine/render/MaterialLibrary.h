#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/Material.h"

namespace engine {

// The named materials of content/render/materials.json:
//   { "materials": { "plaster_wall": { "color": "#C8C0B0", "color2": "#A09888", "texture": "plaster",
//                                       "textureScale": 1.0, "emission": "#000000", "smoothness": 0.1,
//                                       "unlit": false } } }
// Every field is optional. A bad entry or field is logged with the file, material and field and
// the rest of the file still loads. Unknown names resolve to a default grey, warned once per name.
class MaterialLibrary {
public:
    static constexpr size_t kMaxFileBytes = 1024 * 1024;  // a few hundred named colours
    static std::string DefaultPath();  // <content>/render/materials.json

    // Replaces the table with the file's materials; false (and an error) when it cannot be read.
    bool LoadFile(const std::string& path);
    // Same, from text; `origin` names the source in log lines.
    bool LoadText(const std::string& text, const std::string& origin);

    void Add(Material material);
    bool Has(const std::string& name) const { return materials_.count(name) > 0; }
    const Material* Find(const std::string& name) const;
    // Never null: the named material, or the default for unknown names (warning once, naming
    // whoever asked so the scene object can be found).
    const Material& Resolve(const std::string& name, const std::string& requester);
    const Material& fallback() const { return fallback_; }
    size_t size() const { return materials_.size(); }

private:
    std::unordered_map<std::string, Material> materials_;
    std::unordered_set<std::string> warned_;
    Material fallback_ = Material{"default"};
};

}  // namespace engine
