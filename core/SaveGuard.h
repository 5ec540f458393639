#pragma once
// Keeps the player from doing what could not be kept. While the game cannot save (a full disk,
// a save folder that cannot be written) a notice says so at once, the store closes, and no sale
// is taken and no goods are bought until saving works again. What was done before the failure
// stays as shown: the save that failed is kept and reaches the disk with the first one that works.
// The save folders are tried at start, so one that cannot be written is noticed before play.
#include <filesystem>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace core {

class SaveGuard : public platform::Component {
public:
    static platform::Ref<SaveGuard> Instance;
    static constexpr const char* kPartName = "save guard";
    // How often a save folder found unwritable is tried again.
    static constexpr float kRecheckSeconds = 2;

    platform::Ref<platform::GameObject> saveFailedNotice;

    // True while saves fail, with the notice shown: the caller stops before money or goods move.
    // False without a guard in the scene.
    static bool Refuses();
    bool Blocked() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The data folder and the save folders in it that exist.
    static std::vector<std::filesystem::path> SaveFolders();
    void CheckFolders();
    void ShowBlocked(bool blocked);

    bool foldersBlocked_ = false;
    bool shown_ = false;
    float recheckIn_ = 0;
};

}  // namespace core
