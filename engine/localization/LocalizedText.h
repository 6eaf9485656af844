#pragma once
#include <string>

namespace engine {

// Something on a game object that shows a translated text: the UI text label implements it,
// and the Localize component on the same object feeds it the current translation.
class LocalizedText {
public:
    virtual ~LocalizedText() = default;
    virtual void SetLocalizedText(const std::string& text) = 0;
};

}  // namespace engine
