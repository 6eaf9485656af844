// What the view selects, what the HUD shows for it, and the desktop keys.
#include <filesystem>

#include "engine/core/LayerMask.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerTestScene.h"
#include "src/items/InteractableItem.h"

using namespace engine;

namespace {

// An interactable that counts how often the HUD asks for its texts.
class CountingItem : public InteractableItem {
public:
    mutable int nameReads = 0;
    std::string localizedName() const override {
        ++nameReads;
        return "Box";
    }
    std::string localizedInteractionName() const override { return "Open"; }
};

}  // namespace

class ViewSelection : public PlayerTestScene {
protected:
    // A 1 m panel in the open, straight ahead of the eyes, its face `distance` from the rig.
    CountingItem& PanelAt(float distance) {
        Place({0.f, 0.65f, -8.f}, 0.f, 0.f, 40);
        const Vector3 eye = look().transform().position();
        GameObject& panel = GameObject::Create("panel");
        panel.SetLayer(LayerMask::NameToLayer("Interactable"));
        panel.transform().SetPosition({eye.x, eye.y, eye.z + distance + 0.05f});
        panel.AddComponent<BoxCollider>().size = {1.f, 1.f, 0.1f};
        CountingItem& item = panel.AddComponent<CountingItem>();
        Physics::SyncTransforms();
        host->Step(2);
        return item;
    }
};

TEST_F(ViewSelection, WithinReachAtOnePointFourMetres) {
    CountingItem& item = PanelAt(1.4f);
    PlayerInteraction& interaction = *PlayerInteraction::instance;
    EXPECT_TRUE(interaction.hasInteraction);
    EXPECT_EQ(interaction.currentInteractionItem.get(), &item);
    EXPECT_TRUE(GameUIManager::IsShown(hud().interactButton));
    EXPECT_EQ(host->Probe("interactableText"), "Box");
    EXPECT_EQ(host->Probe("interactButtonText"), "Open");
}

TEST_F(ViewSelection, OutOfReachAtOnePointSixButTheHitPointIsKept) {
    PanelAt(1.6f);
    PlayerInteraction& interaction = *PlayerInteraction::instance;
    EXPECT_FALSE(interaction.hasInteraction);
    EXPECT_FALSE(GameUIManager::IsShown(hud().interactButton));
    EXPECT_EQ(host->Probe("interactableText"), "");
    EXPECT_NEAR(interaction.lastHitPosition.z, look().transform().position().z + 1.6f, 0.01f)
        << "throws still aim at the far hit";
}

TEST_F(ViewSelection, AnUnavailableObjectIsLikeEmptySpace) {
    CountingItem& item = PanelAt(1.f);
    ASSERT_TRUE(PlayerInteraction::instance->hasInteraction);
    item.interactionAvailable = false;
    host->Step(2);
    EXPECT_FALSE(PlayerInteraction::instance->hasInteraction);
    EXPECT_FALSE(GameUIManager::IsShown(hud().interactButton));
}

TEST_F(ViewSelection, HudIsSetUpOncePerNewSelection) {
    CountingItem& item = PanelAt(1.f);
    host->Step(30);
    EXPECT_EQ(item.nameReads, 1) << "looking at the same object keeps the HUD as it is";

    look().desiredX = 90.f;  // look away
    host->Step(30);
    EXPECT_FALSE(PlayerInteraction::instance->hasInteraction);
    EXPECT_FALSE(GameUIManager::IsShown(hud().interactButton));
    EXPECT_EQ(PlayerInteraction::instance->currentInteractionItem.get(), &item) << "kept after losing it";

    look().desiredX = 0.f;  // and back
    host->Step(30);
    EXPECT_EQ(item.nameReads, 2);
    EXPECT_TRUE(GameUIManager::IsShown(hud().interactButton));
}

TEST_F(ViewSelection, TheDebugRayNamesWhatIsWithinReachOnAnyLayer) {
    CountingItem& item = PanelAt(1.2f);
    item.gameObject().SetLayer(LayerMask::NameToLayer("Water"));  // off the view ray's layers
    PlayerInteraction::instance->debugInteraction = true;
    host->Step(2);
    EXPECT_FALSE(PlayerInteraction::instance->hasInteraction);
    EXPECT_EQ(PlayerInteraction::instance->testInteractionLog, "panel");
    look().desiredX = 90.f;
    host->Step(30);
    EXPECT_EQ(PlayerInteraction::instance->testInteractionLog, "");
}

TEST_F(ViewSelection, CompletingByVideoHidesItsButtonForGood) {
    CountingItem& item = PanelAt(1.f);
    item.canCompleteWithRV = true;
    hud().completeInteractButton->SetActive(true);
    item.CompleteInteract();
    EXPECT_FALSE(item.canCompleteWithRV);
    EXPECT_EQ(host->Probe("shown.completeInteractButton"), "false");
}

TEST_F(ViewSelection, LookingAwayStopsAHoldToInteractProgress) {
    PanelAt(1.f);
    hud().StartLoadingAction();
    host->Step(5);
    ASSERT_TRUE(hud().loadingInteraction);
    look().desiredX = 90.f;
    host->Step(30);
    EXPECT_FALSE(hud().loadingInteraction);
    EXPECT_FALSE(hud().actionLoader->gameObject().activeSelf());
}

struct ReachCase {
    const char* name;
    float deltaTime;
};

class ReachWhileWalking : public ViewSelection, public ::testing::WithParamInterface<ReachCase> {
protected:
    ReachWhileWalking() { options.deltaTime = GetParam().deltaTime; }
};

// The camera trails the walking body by about a quarter of a metre; the reach is still measured from
// the eyes, so walking up to a panel selects it as the eyes come within 1.5 m, not 0.3 m later.
TEST_P(ReachWhileWalking, AnObjectAheadBecomesSelectableAtOnePointFiveMetresFromTheEyes) {
    const float step = 4.f * GetParam().deltaTime;  // the body's travel in one frame
    CountingItem& item = PanelAt(4.f);
    ASSERT_FALSE(PlayerInteraction::instance->hasInteraction);
    const float face = item.transform().position().z - 0.05f;
    float reachedAt = -1.f;
    ScriptRunner run(*host, "joystick 0 1 1.5");
    // The view ray is cast before the frame's movement: from where the eyes were when it began.
    for (float eyes = player().eyes->position().z; run.Advance() && reachedAt < 0.f;
         eyes = player().eyes->position().z)
        if (PlayerInteraction::instance->hasInteraction) reachedAt = face - eyes;
    ASSERT_GT(reachedAt, 0.f) << "never selectable while walking up to it";
    EXPECT_LE(reachedAt, 1.5f + 1e-3f) << GetParam().name;
    EXPECT_GT(reachedAt, 1.5f - step - 0.02f) << GetParam().name << ": selected late";
    EXPECT_GT(player().eyes->position().z - look().transform().position().z, 0.15f)
        << "the camera does trail the walking body";
}

INSTANTIATE_TEST_SUITE_P(Player, ReachWhileWalking,
                         ::testing::Values(ReachCase{"60fps", 1.f / 60.f}, ReachCase{"30fps", 1.f / 30.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewSelection, NothingHitAimsTheThrowTenMetresAheadWithForceEight) {
    Place({0.f, 0.65f, -8.f}, 0.f, -80.f, 40);  // at the sky
    PlayerInteraction& interaction = *PlayerInteraction::instance;
    EXPECT_TRUE(interaction.lastHitPosition == Vector3::zero());
    const Vector3 item = look().transform().position() + Vector3{0.3f, -0.3f, 0.5f};
    const Vector3 impulse = player().ThrowImpulse(item);
    EXPECT_NEAR(impulse.magnitude(), 8.f, 1e-3f);
    const Vector3 ahead = look().viewTransform().position() + look().viewTransform().forward() * 10.f;
    EXPECT_LT(Vector3::Distance(impulse.normalized(), (ahead - item).normalized()), 1e-4f);

    // Aimed at a point, the force follows the designer's curve of the distance (4 + 0.4 m).
    interaction.canInteract = false;
    interaction.lastHitPosition = item + Vector3{0.f, 0.f, 5.f};
    EXPECT_NEAR(player().ThrowImpulse(item).z, 6.f, 1e-3f);
}

TEST_F(PlayerTestScene, JumpPointIsNamedByTheHud) {
    Place({0.f, 1.65f, 6.8f}, 0.f, 0.f, 40);
    EXPECT_TRUE(PlayerInteraction::instance->hasInteraction);
    EXPECT_EQ(host->Probe("interactableText"), "Gap");
    EXPECT_EQ(host->Probe("interactButtonText"), "Jump");
}

// ---------------------------------------------------------------------------------------------
// Desktop keys

TEST_F(PlayerTestScene, F1SwitchesToDesktopInputAndLocksTheCursor) {
    ASSERT_TRUE(player().mobileInput);
    Run("key F1");
    EXPECT_FALSE(player().mobileInput);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    Run("key F1");
    EXPECT_TRUE(player().mobileInput);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
}

// A renderer that has a picture to give (a window), or one that loses the frame it drew.
class PictureBackend final : public RenderBackend {
public:
    explicit PictureBackend(bool readable) : readable_(readable) {}
    const char* name() const override { return "picture"; }
    void DrawFrame(const RenderFrame&) override {}
    bool wantsFrames() const override { return false; }
    bool ReadPixels(RgbaImage& out) override {
        if (!readable_) return false;
        out.width = out.height = 2;
        out.rgba.assign(2 * 2 * 4, 200);
        return true;
    }

private:
    bool readable_;
};

struct CaptureCase {
    const char* name;
    int backend;  // 0: none (headless), 1: a picture, 2: a picture that cannot be read
    bool saved;
};

class CaptureKey : public PlayerTestScene, public ::testing::WithParamInterface<CaptureCase> {
protected:
    std::vector<std::filesystem::path> Photos() const {
        std::vector<std::filesystem::path> found;
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(Application::persistentDataPath(), error))
            if (entry.path().filename().string().starts_with("morlatch_")) found.push_back(entry.path());
        return found;
    }
};

// P saves a dated photo in the data folder and says so only once the file is there; where nothing can
// be saved (no picture in headless, a frame that cannot be read) it says that instead.
TEST_P(CaptureKey, PSavesAPhotoOrSaysItCouldNot) {
    const CaptureCase& c = GetParam();
    if (c.backend > 0)
        host->world().Subsystem<Renderer>().SetBackend(std::make_unique<PictureBackend>(c.backend == 1));
    // The renderer reports a frame it could not read as an error of its own.
    Run(c.backend == 2 ? "allow-error could not read the frame\nkey P\nframes 2" : "key P\nframes 2");
    const std::string folder = Application::persistentDataPath() + "/morlatch_";
    const std::vector<std::filesystem::path> photos = Photos();
    if (c.saved) {
        ASSERT_EQ(photos.size(), 1u) << c.name;
        RgbaImage image;
        EXPECT_TRUE(RgbaImage::ReadPng(photos.front().string(), image));
        EXPECT_TRUE(host->LogContains("Foto guardada en " + photos.front().string()));
        EXPECT_FALSE(host->LogContains(PlayerInteraction::kCaptureFailed));
    } else {
        EXPECT_TRUE(photos.empty()) << c.name;
        EXPECT_TRUE(host->LogContains(PlayerInteraction::kCaptureFailed + folder)) << c.name;
        EXPECT_FALSE(host->LogContains("Foto guardada en ")) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Player, CaptureKey,
                         ::testing::Values(CaptureCase{"headless", 0, false}, CaptureCase{"window", 1, true},
                                           CaptureCase{"lost_frame", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerInteractionCapture, TheFileNameCarriesTheDateAndTime) {
    EXPECT_EQ(PlayerInteraction::CaptureFileName("12/23/2026 04:52:56"), "morlatch_12-23-2026_04-52-56.png");
}

// Desktop input: the "Horizontal"/"Vertical" axes walk (WASD), the mouse looks at 25 times its axis.
TEST_F(PlayerTestScene, DesktopInputWalksWithTheAxesAndLooksWithTheMouse) {
    Place({0.f, 0.65f, -6.f});
    Run("key F1");
    ASSERT_FALSE(player().mobileInput);
    const Vector3 start = position();
    Input::FeedKey(KeyCode::W, true);
    host->StepSeconds(1.f);
    Input::FeedKey(KeyCode::W, false);
    host->Step();
    // The axis ramps up at 3 units a second: 1/3 s to full speed.
    EXPECT_NEAR(position().z - start.z, 4.f - 4.f / 6.f, 0.15f);

    look().desiredX = 0.f;
    Input::FeedMouseDelta({40.f, 0.f});  // 4 units of "Mouse X"
    host->Step(2);
    EXPECT_NEAR(look().desiredX, 4.f * 25.f * 15.f / 60.f, 0.01f);

    Run("key F1");
    look().desiredX = 0.f;
    Input::FeedMouseDelta({40.f, 0.f});
    host->Step(2);
    EXPECT_FLOAT_EQ(look().desiredX, 0.f) << "touch input ignores the mouse's movement";
}

// With desktop input the keys press what the HUD offers: Q the crawl button, E the hide button (only
// while it is shown), the left mouse button the interact button.
TEST_F(PlayerTestScene, DesktopKeysActOnlyThroughTheButtonsTheHudShows) {
    Run("key F1");
    ASSERT_FALSE(player().mobileInput);
    Run("key Q");
    EXPECT_FALSE(player().standup);
    Run("key Q");
    EXPECT_TRUE(player().standup);

    Run("key E");
    EXPECT_FALSE(player().isHidden) << "no hide button away from a hiding place";
    Place({-10.f, 0.65f, 2.8f});
    ASSERT_EQ(host->Probe("shown.hideButton"), "true");
    Run("key E");
    EXPECT_TRUE(player().isHidden);
    Run("key Q");
    EXPECT_TRUE(player().standup) << "the crawl button is hidden while hiding";
    Run("key E");
    EXPECT_FALSE(player().isHidden);

    Place({0.f, 1.65f, 6.8f}, 0.f, 0.f, 40);
    ASSERT_TRUE(PlayerInteraction::instance->hasInteraction);
    auto clickLeft = [&] {
        Input::FeedMouseButton(0, true);
        host->Step();
        Input::FeedMouseButton(0, false);
        host->Step();
    };
    // Paused, the mouse belongs to the pause window: a click there uses nothing in the world.
    Time::timeScale = 0.f;
    clickLeft();
    Time::timeScale = 1.f;
    EXPECT_FALSE(host->LogContains("On Jump Start"));
    clickLeft();
    EXPECT_TRUE(host->LogContains("On Jump Start"));
}
