#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {

class LocalizedText;

// Shows the translation of `term` on the text of its object, and shows it again whenever the
// language (or the loaded texts) change while the component is enabled.
class Localize : public Component {
public:
    std::string term;  // scene data

    ~Localize() override;

    // Changes the term and shows its translation at once when enabled.
    void SetTerm(const std::string& newTerm);
    // Shows the current translation of `term` on the object's text; an empty term shows nothing.
    void Apply();

    // The component of `object` that shows localized text, or nullptr.
    static LocalizedText* FindLocalizedText(const GameObject& object);

    void OnEnable() override;
    void OnDisable() override;

private:
    void StopListening();

    int listenerId_ = 0;
    bool warnedNoText_ = false;
};

}  // namespace engine
