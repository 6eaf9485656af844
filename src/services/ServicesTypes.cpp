/*
 * Makes the service components known to the engine: their types and fields go to the type
 * registry, the ads and remote-config commands to the scenario commands, and readings of the live
 * services to the probes. RegisterServicesTypes runs all of it. Commands and probes look up a
 * service through its static instance at each call and keep no pointer, so they can be registered
 * before a scene has created the service. Without it, both commands set an error and return false,
 * and many probes return nullopt.
 */
#include "src/services/ServicesTypes.h"

#include "engine/core/Probes.h"
#include "engine/core/ScenarioCommands.h"
#include "engine/platform/Prefs.h"
#include "engine/serialize/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/Slider.h"
#include "src/core/PreferenceKeys.h"
#include "src/services/AdsManager.h"
#include "src/services/AgePopup.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/RemoteConfigManager.h"
#include "src/services/ReviewPrompt.h"
#include "src/services/CrossPromoManager.h"
#include "src/services/HouseCrossPromoProvider.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "src/services/HouseAdProvider.h"
#include "src/services/MediationManager.h"
#include "src/services/OnlineServices.h"
#include "src/services/RI_AdsManager.h"
#include "src/services/RI_Behaviour.h"
#include "src/services/ScriptedAdProvider.h"
#include "src/services/UIEventsManager.h"

using namespace engine;

namespace {

void RegisterAdTypes() {
    TypeRegistry::Enum<PlacementName>("PlacementName", PlacementNameNames().entries());
    TypeRegistry::Record<AdPlacementData>("AdPlacementData")
        .Field("placement", &AdPlacementData::placement)
        .Field("placementKey", &AdPlacementData::placementKey);
    TypeRegistry::Component<MediationManager>("MediationManager").Field("testMode", &MediationManager::testMode);
    TypeRegistry::Component<AdsManager>("AdsManager")
        .Field("placements", &AdsManager::placements)
        .Field("rewarded_placements", &AdsManager::rewarded_placements);
    // The fields are reached through the base RI_Behaviour, while the registered component is the
    // derived RI_Behaviour_ExtraLife.
    TypeRegistry::Component<RI_Behaviour_ExtraLife>("RI_Behaviour_ExtraLife")
        .Field("countdownKey", &RI_Behaviour::countdownKey)
        .Field("countdown", &RI_Behaviour::countdown)
        .Field("countdownText", &RI_Behaviour::countdownText)
        .Field("closeButton", &RI_Behaviour::closeButton)
        .Field("watchButton", &RI_Behaviour::watchButton)
        .Field("placement", &RI_Behaviour::placement)
        .Field("useRewardedInterstitial", &RI_Behaviour::useRewardedInterstitial);
    TypeRegistry::Component<RI_AdsManager>("RI_AdsManager").Field("extralifeRI", &RI_AdsManager::extralifeRI);
    TypeRegistry::Component<CheckVideoAvailableBehaviour>("CheckVideoAvailableBehaviour");
    TypeRegistry::Component<HouseAdCard>("HouseAdCard")
        .Field("message", &HouseAdCard::message)
        .Field("countdownText", &HouseAdCard::countdownText);
}

// `ads fill|nofill|fail-show|close-early|ok|delay SECONDS|play SECONDS`: the advert network turns
// scripted and behaves as told from its next load or show.
void RegisterAdCommands() {
    ScenarioCommands::RegisterInstant(
        "ads", "ads fill|nofill|fail-show|close-early|ok|delay SECONDS|play SECONDS",
        [](const ScenarioArgs& args, std::string& error) {
            const std::string usage = "usage: ads fill|nofill|fail-show|close-early|ok|delay SECONDS|play SECONDS";
            if (args.size() == 0 || args.size() > 2) {
                error = usage;
                return false;
            }
            MediationManager* ads = MediationManager::instance;
            if (!ads) {
                error = "ads: no advert manager in this scene";
                return false;
            }
            // Null when the current network is of another type; the script then starts from its
            // default values.
            auto* scripted = dynamic_cast<ScriptedAdProvider*>(ads->provider());
            // The edits go to a copy that is applied only after the word is recognised, so a usage
            // error changes nothing. Earlier settings carry over: fail-show followed by delay 2
            // leaves failShow on and sets loadDelay to 2.
            ScriptedAdProvider::Script script = scripted ? scripted->script : ScriptedAdProvider::Script{};
            const std::string& what = args[0];
            float seconds = 0.f;
            const bool timed = what == "delay" || what == "play";
            // Only delay and play take a second argument, and they must have it: both "delay"
            // alone and "fill 3" end in the usage error.
            if (timed != (args.size() == 2) ||
                (timed && !ScenarioCommands::ParseFloat(args[1], 0.f, ScenarioCommands::kMaxSeconds, seconds))) {
                error = usage;
                return false;
            }
            // The word ok clears only the two show failures. Fill and the timings stay, so after
            // nofill followed by ok the rewarded loads still get no advert.
            if (what == "fill") script.fill = true;
            else if (what == "nofill") script.fill = false;
            else if (what == "fail-show") script.failShow = true;
            else if (what == "close-early") script.closeEarly = true;
            else if (what == "ok") script.failShow = script.closeEarly = false;
            else if (what == "delay") script.loadDelay = seconds;
            else if (what == "play") script.showSeconds = seconds;
            else {
                error = usage;
                return false;
            }
            if (scripted) {
                // Worked out before the next line overwrites the old script; afterwards both fill
                // values would be equal and refill could not become true.
                const bool refill = script.fill && !scripted->script.fill;
                scripted->script = script;
                // A network that had no fill answers the next load; one with fill drops what it had.
                if (!script.fill) {
                    // While fill is off each accepted command installs a new provider, not just
                    // nofill itself: nofill and then delay 2 makes two. Its slots and its list of
                    // shown placements start empty.
                    auto fresh = std::make_shared<ScriptedAdProvider>();
                    fresh->script = script;
                    ads->UseProvider(fresh);
                } else if (refill) {
                    // A slot whose load failed stays empty until the next Load, so both rewarded
                    // kinds are asked again here. With loadDelay 0 they are ready when these calls
                    // return. AppOpen is left out because it follows appOpenFill, not fill.
                    ads->provider()->Load(AdKind::Rewarded);
                    ads->provider()->Load(AdKind::RewardedInterstitial);
                }
            } else {
                // The first valid command replaces another network, even when the word is ok or
                // fill. The script is set before the handover, so any load made through the new
                // provider already follows it.
                auto fresh = std::make_shared<ScriptedAdProvider>();
                fresh->script = script;
                ads->UseProvider(fresh);
            }
            return true;
        });
}

void RegisterAgeTypes() {
    TypeRegistry::Component<AgePopup>("AgePopup")
        .Field("popup", &AgePopup::popup)
        .Field("ageSlider", &AgePopup::ageSlider)
        .Field("ageText", &AgePopup::ageText)
        .Field("alert", &AgePopup::alert)
        .Field("startAge", &AgePopup::startAge)
;
    AgePopup::RegisterScenarioCommands();
    // Without a popup this reads false, unlike ageSlider below, which then has no value.
    Probes::Register("ageAsked", [] { return AgePopup::instance && AgePopup::instance->isWaiting(); });
    // Reads the preference and not the popup, so it works in scenes without one; kDefaultAge is
    // passed as the fallback.
    Probes::Register("storedAge", [] { return Prefs::GetInt(prefs::kAge, prefs::kDefaultAge); });
    Probes::Register("ageSlider", []() -> std::optional<ProbeValue> {
        if (!AgePopup::instance || !AgePopup::instance->ageSlider) return std::nullopt;
        return AgePopup::instance->ageSlider->value;
    });
    // The age slider's drawn rectangle, as screenRect gives a button's (a front end's test drags it).
    Probes::Register("ageSliderRect", []() -> std::optional<ProbeValue> {
        const Slider* slider = AgePopup::instance ? AgePopup::instance->ageSlider.get() : nullptr;
        // A slider that is switched off, itself or through a parent, has no place on the screen to
        // drag, so no rectangle is given.
        if (!slider || !slider->isActiveAndEnabled()) return std::nullopt;
        const std::optional<std::string> rect = ScriptedInput::ScreenRectText(slider->GetComponent<RectTransform>());
        if (!rect) return std::nullopt;
        return ProbeValue(*rect);
    });
}

// `remote-config KEY=VALUE...`: the remote service answers now with those keys (each VALUE a JSON
// value, e.g. lives_amount=0), through the same reading as a fetched answer.
void RegisterRemoteConfigCommand() {
    // Joins the arguments into one JSON object: lives_amount=0 extralife_waittime=5 becomes
    // {"lives_amount":0,"extralife_waittime":5}. The text goes straight to ApplyRemoteSettings and
    // not through OnFetched, so the cache file is not written. As with a fetched answer, a number
    // left out returns to its default: naming only lives_amount also sets the wait time to 3, and
    // no arguments at all give {} and reset both.
    ScenarioCommands::RegisterInstant(
        "remote-config", "remote-config KEY=VALUE...", [](const ScenarioArgs& args, std::string& error) {
            if (!RemoteConfigManager::instance) {
                error = "remote-config: the remote configuration has not started (no configuration scene)";
                return false;
            }
            std::string text = "{";
            for (size_t i = 0; i < args.size(); ++i) {
                // The split is at the first equals sign, so later ones stay in the value. An
                // argument such as =5 has no key and is refused.
                const size_t equals = args[i].find('=');
                if (equals == std::string::npos || equals == 0) {
                    error = "usage: remote-config KEY=VALUE...";
                    return false;
                }
                // The key gets its quotes here but the value is pasted in unchanged, so a text
                // value must bring its own quotes. A comma goes before each pair except the first.
                text += (i ? "," : "") + std::string("\"") + args[i].substr(0, equals) + "\":" + args[i].substr(equals + 1);
            }
            text += "}";
            // Fails only when the joined text is not a JSON object. A value out of range is not an
            // error here: lives_amount=11 logs a warning, gives 2 lives and the command succeeds.
            if (!RemoteConfigManager::instance->ApplyRemoteSettings(RemoteConfigManager::Origin::Remote, text)) {
                error = "remote-config: not a JSON object: " + text;
                return false;
            }
            return true;
        });
}

// What scenarios read of the adverts, the offer, analytics and the remote values.
void RegisterServiceProbes() {
    using Reading = std::optional<ProbeValue>;
    Probes::Register("adsReady", []() -> Reading {
        // No value means there is no manager, which a scenario can tell apart from false, an
        // advert that is not ready.
        if (!MediationManager::instance) return std::nullopt;
        return MediationManager::instance->isRewardedReady();
    });
    Probes::Register("adsLastPlacement", []() -> Reading {
        if (!MediationManager::instance) return std::nullopt;
        return ToString(MediationManager::instance->lastPlacement);
    });
    // The placement texts the scripted network was asked to show: how many, and the last one.
    auto scripted = []() -> ScriptedAdProvider* {
        // Cast again at each reading, because the ads command can swap the provider while the
        // scene runs. Null also covers a network that is not scripted.
        return MediationManager::instance ? dynamic_cast<ScriptedAdProvider*>(MediationManager::instance->provider())
                                          : nullptr;
    };
    Probes::Register("adsShownCount", [scripted]() -> Reading {
        if (!scripted()) return std::nullopt;
        // Counts for the current provider only: it starts again at 0 when the ads command installs
        // a new one.
        return static_cast<int>(scripted()->shown.size());
    });
    Probes::Register("adsShown", [scripted]() -> Reading {
        if (!scripted()) return std::nullopt;
        // An empty text can mean that nothing was shown yet. Refused shows do not appear, as Show
        // records the placement only after its checks.
        return scripted()->shown.empty() ? std::string() : scripted()->shown.back();
    });
    auto popup = []() -> RI_Behaviour* {
        // Null without a manager or when its extralifeRI is not set; the three probes below then
        // have no value.
        return RI_AdsManager::instance ? RI_AdsManager::instance->extralifeRI.get() : nullptr;
    };
    Probes::Register("extraLifePopup", [popup]() -> Reading {
        if (!popup()) return std::nullopt;
        // False also when the popup is on but one of its parents is off.
        return popup()->gameObject().activeInHierarchy();
    });
    Probes::Register("extraLifeCountdown", [popup]() -> Reading {
        if (!popup()) return std::nullopt;
        return popup()->currentCountDown;
    });
    Probes::Register("extraLifeCountdownText", [popup]() -> Reading {
        if (!popup() || !popup()->countdownText) return std::nullopt;
        return popup()->countdownText->text;
    });
    Probes::Register("analytics.last", []() -> Reading {
        if (!AnalyticsManager::instance) return std::nullopt;
        return AnalyticsManager::instance->lastEvent();
    });
    Probes::Register("analytics.lastParams", []() -> Reading {
        if (!AnalyticsManager::instance) return std::nullopt;
        return AnalyticsManager::instance->lastParams();
    });
    Probes::Register("analytics.flushes", []() -> Reading {
        if (!AnalyticsManager::instance) return std::nullopt;
        return AnalyticsManager::instance->flushes();
    });
    // One registration serves a whole family of names, so a scenario can ask for the count of an
    // event that has no probe of its own.
    Probes::RegisterPrefix("analytics.sent.", [](std::string_view name) -> Reading {
        if (!AnalyticsManager::instance) return std::nullopt;
        return AnalyticsManager::instance->sentCount(std::string(name));
    });
    Probes::Register("reviewPrompt", []() -> Reading {
        if (!ReviewPrompt::instance) return std::nullopt;
        return ReviewPrompt::instance->isShown();
    });
    Probes::Register("reviewPromptOffers", []() -> Reading {
        if (!ReviewPrompt::instance) return std::nullopt;
        return ReviewPrompt::instance->timesOffered();
    });
    // Reads a static pointer, so it answers true or false without needing a CrossPromoManager
    // instance.
    Probes::Register("crossPromoShown", []() -> Reading { return CrossPromoCard::shown != nullptr; });
    Probes::Register("remoteLives", []() -> Reading {
        if (!RemoteConfigManager::instance) return std::nullopt;
        // Until a remote answer has been applied, this is the number given in Settings.
        return RemoteConfigManager::instance->livesAmount;
    });
    Probes::Register("remoteWaitTime", []() -> Reading {
        if (!RemoteConfigManager::instance) return std::nullopt;
        return RemoteConfigManager::instance->extraLife_WaitTime;
    });
}

}  // namespace

// Member pointers are checked when compiling, but the quoted names beside them are not: renaming a
// member leaves its quoted name as it was until that is changed by hand.
void RegisterServicesTypes() {
    TypeRegistry::Component<UIEventsManager>("UIEventsManager");
    TypeRegistry::Component<OnlineServices>("OnlineServices");
    TypeRegistry::Component<ReviewPrompt>("ReviewPrompt").Field("dialog", &ReviewPrompt::dialog);
    TypeRegistry::Record<InterstitialData>("InterstitialData")
        .Field("identifier", &InterstitialData::identifier)
        .Field("available", &InterstitialData::available);
    TypeRegistry::Component<CrossPromoManager>("CrossPromoManager")
        .Field("posibleInterstitials", &CrossPromoManager::posibleInterstitials);
    TypeRegistry::Component<CrossPromoCard>("CrossPromoCard")
        .Field("title", &CrossPromoCard::title)
        .Field("message", &CrossPromoCard::message);
    RegisterAdTypes();
    RegisterAdCommands();
    RegisterAgeTypes();
    RegisterServiceProbes();
    RegisterRemoteConfigCommand();
}
