#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/services/CrossPromoProvider.h"

namespace engine {
class Text;
}

// The card a house notice is drawn on: a title, a line and the buttons to open or close it.
class CrossPromoCard : public engine::Component {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> message;
    std::string url;  // what "open" opens

    void Awake() override;
    void OnDestroy() override;
    void Open();
    void Close();

    static inline CrossPromoCard* shown = nullptr;
};

// Notices of our own games, from a content table: each names its translation terms and the https
// page it opens. Every listed notice is ready once prepared.
class HouseCrossPromoProvider : public CrossPromoProvider {
public:
    struct Notice {
        std::string identifier, titleTerm, textTerm, url;
    };
    static constexpr const char* kTable = "tables/crosspromo.json";
    static constexpr const char* kCardPrefab = "ui/crosspromo_card";

    explicit HouseCrossPromoProvider(std::vector<Notice> notices) : notices_(std::move(notices)) {}
    // The table's notices; a broken table or entry is skipped with a warning naming it.
    static std::vector<Notice> LoadNotices(const std::string& path = "");

    void Prepare(const std::string& identifier) override;
    bool IsReady(const std::string& identifier) const override;
    void Show(const std::string& identifier) override;

    const std::vector<Notice>& notices() const { return notices_; }

private:
    const Notice* Find(const std::string& identifier) const;
    std::vector<Notice> notices_;
    std::vector<std::string> prepared_;
};
