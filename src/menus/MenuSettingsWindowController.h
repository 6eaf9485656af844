#pragma once
#include <string>

#include "src/menus/MenuWindowController.h"

// The settings window: its toggles, choices and sliders store and apply themselves; the window adds
// the studio's links.
class MenuSettingsWindowController : public MenuWindowController {
public:
    static inline MenuSettingsWindowController* instance = nullptr;

    // The maker's pages, from the links table. Each opens through the platform's opener, which
    // takes only http:// and https:// addresses.
    std::string privacyURL;
    std::string twitterURL;
    std::string youtubeURL;
    std::string instagramURL;
    std::string facebookURL;
    std::string discordURL;
    std::string tovarineGamesAndroidURL;
    std::string tovarineGamesIOSURL;
    std::string merchShopURL;

    void Awake() override;
    void OnDestroy() override;

    void OpenPrivacyURL();
    void OpenTwitterURL();
    void OpenFacebookURL();
    void OpenInstagramURL();
    void OpenDiscordURL();
    void OpenYoutubeURL();
    void OpenTovarineGames();
    void OpenMerchandisingShop();

private:
    void Open(const std::string& url, const char* what);
};
