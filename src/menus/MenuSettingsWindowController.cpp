/*
 * Connects the settings window's link buttons to web addresses. Awake copies the addresses from
 * GameLinks and registers one UI key per link; a press then runs through the link's own method
 * into Open, which passes the address to the platform.
 */
#include "src/menus/MenuSettingsWindowController.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "src/core/GameLinks.h"
#include "src/core/UiKeys.h"

using namespace engine;

void MenuSettingsWindowController::Awake() {
    instance = this;
    AwakeWindow("menusettings_clickopen", "menusettings_clickclose");
    const GameLinks& table = GameLinks::Get();
    // Copied once here, so a later change in the table does not reach a window that is already
    // awake.
    privacyURL = table.Url("privacy");
    twitterURL = table.Url("twitter");
    youtubeURL = table.Url("youtube");
    instagramURL = table.Url("instagram");
    facebookURL = table.Url("facebook");
    discordURL = table.Url("discord");
    // One table entry fills both members, so they start with the same address.
    tovarineGamesAndroidURL = tovarineGamesIOSURL = table.Url("developerPage");
    merchShopURL = table.Url("merch");
    const std::pair<const char*, void (MenuSettingsWindowController::*)()> links[] = {
        {"menusettings_clickprivacy", &MenuSettingsWindowController::OpenPrivacyURL},
        {"click_twitter", &MenuSettingsWindowController::OpenTwitterURL},
        {"click_facebook", &MenuSettingsWindowController::OpenFacebookURL},
        {"click_instagram", &MenuSettingsWindowController::OpenInstagramURL},
        {"click_discord", &MenuSettingsWindowController::OpenDiscordURL},
        {"click_youtube", &MenuSettingsWindowController::OpenYoutubeURL},
        {"click_tovarine", &MenuSettingsWindowController::OpenTovarineGames},
        {"click_merch", &MenuSettingsWindowController::OpenMerchandisingShop},
    };
    // The handlers outlive this local array, so each takes its own copy of the member pointer. The
    // form `open = open` is needed because C++17 does not let a lambda capture a structured
    // binding by its plain name.
    for (const auto& [key, open] : links)
        UiKeys::Register(key, this, [this, open = open](GameObject*) { (this->*open)(); });
}

void MenuSettingsWindowController::OnDestroy() {
    // The base drops the keys registered under `this`, the link keys included, so no handler is
    // left holding a destroyed window.
    MenuWindowController::OnDestroy();
    if (instance == this) instance = nullptr;
}

void MenuSettingsWindowController::Open(const std::string& url, const char* what) {
    // `what` is there for this warning: it tells which link has an empty address.
    if (url.empty()) {
        Log::Warning(std::string("Settings: no address for the ") + what + " link");
        return;
    }
    Application::OpenURL(url);
}

void MenuSettingsWindowController::OpenPrivacyURL() { Open(privacyURL, "privacy"); }
void MenuSettingsWindowController::OpenTwitterURL() { Open(twitterURL, "twitter"); }
void MenuSettingsWindowController::OpenFacebookURL() { Open(facebookURL, "facebook"); }
void MenuSettingsWindowController::OpenInstagramURL() { Open(instagramURL, "instagram"); }
void MenuSettingsWindowController::OpenDiscordURL() { Open(discordURL, "discord"); }
void MenuSettingsWindowController::OpenYoutubeURL() { Open(youtubeURL, "youtube"); }
void MenuSettingsWindowController::OpenTovarineGames() { Open(tovarineGamesAndroidURL, "developer page"); }
void MenuSettingsWindowController::OpenMerchandisingShop() { Open(merchShopURL, "shop"); }
