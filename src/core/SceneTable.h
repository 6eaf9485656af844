#pragma once
#include <optional>
#include <string>
#include <vector>

#include "src/core/GameTypes.h"

// The game's view of the build list (content/scenes/index.json): which build index is the logo, the
// configuration scene and the menu, which scenes are gameplay scenes of which GameScene, and which of
// those are maps the van travels to. Every build-index question of the game is answered here.
class SceneTable {
public:
    struct Entry {
        int buildIndex = -1;
        std::string name;
        std::optional<GameScene> gameScene;  // set for the menu and every gameplay scene
        bool map = false;                    // a place the van travels to
    };

    static const SceneTable& Get();
    // Reads the build list again (tests that switch the content folder).
    static void Reload();

    int logo() const { return logo_; }
    int configuration() const { return configuration_; }
    int menu() const { return menu_; }

    // The build index of a GameScene, or -1 (logged) when the build list has none.
    int BuildIndex(GameScene scene) const;
    std::optional<GameScene> SceneAt(int buildIndex) const;
    // A scene after the menu that has a GameScene: a map or the game over.
    bool IsGameplay(int buildIndex) const;
    bool IsMap(int buildIndex) const;
    // The GameScene of the active scene when it is a gameplay scene.
    std::optional<GameScene> ActiveGameplayScene() const;
    const std::vector<Entry>& entries() const { return entries_; }
    // Why the table is empty or partial ("" when it read well).
    const std::string& error() const { return error_; }

private:
    void Read();
    const Entry* Find(int buildIndex) const;

    std::vector<Entry> entries_;
    std::string error_;
    int logo_ = 0;
    int configuration_ = 1;
    int menu_ = 2;
};
