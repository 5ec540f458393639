#include "startup/Loading.h"

#include <string>

#include "core/CurrencyManager.h"
#include "core/SavedGame.h"
#include "core/StoredValue.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "presentation/SoundManager.h"
#include "rewards/AdsManager.h"
#include "rewards/DirovaManager.h"

namespace startup {

using namespace platform;

// Level 7 gives 700, level 10 gives 1000 and level 11 jumps to 1500; zero or less gives nothing.
float Loading::GiftForShopLevel(int shopLevel) {
    if (shopLevel <= 0) return 0;
    if (shopLevel > 10) return 1500;
    return 100.0f * static_cast<float>(shopLevel);
}

void Loading::Start() {
    StartRoutine(OpenObjects());
}

// The bar counts frames, not work done: from empty it needs about 1000 updates. OpenObjects also
// hides the panel, so whichever gets there first uncovers the scene.
void Loading::Update() {
    if (!loadingBar) return;
    if (loadingBar->FillAmount() >= 1) return;
    loadingBar->SetFillAmount(loadingBar->FillAmount() + kBarStepPerFrame);
    if (loadingBar->FillAmount() >= 1 && loadingPanel) loadingPanel->SetActive(false);
}

Routine Loading::OpenObjects() {
    if (loadingPanel) loadingPanel->SetActive(true);
    StartRoutine(Load());
    for (auto& object : objectsToOpen) {
        co_await WaitSeconds(kObjectInterval);
        if (object) object->SetActive(true);
    }
    Prefs& prefs = Prefs::Current();
    sessionCount = core::StoredValue::Count("sessionCount") + 1;
    prefs.SetInt("sessionCount", sessionCount);
    co_await WaitSeconds(1);
    if (auto* ads = rewards::AdsManager::Instance.Get()) {
        ads->LogEvent("Splash_Screen");
        ads->LogEvent("loading_Screen_session" + std::to_string(sessionCount));
    }
    if (loadingPanel) loadingPanel->SetActive(false);
    gameObject().SetActive(false);
}

// A missing folder or a failed deletion is logged and does not stop the start.
void Loading::DeleteAllSavedFiles() {
    const auto folder = DataFolder::Path();
    if (!Files::IsFolder(folder)) {
        Log::Warning("The saved-game folder '{}' does not exist; nothing to delete", folder.string());
        return;
    }
    // Only what the game saves: the folder may be shared with other programs or the player's own
    // files. The settings store lives there too and is reset on its own, key by key.
    if (!core::SavedGame::DeleteAll(folder))
        Log::Error("Some saved files in '{}' could not be deleted; the game starts anyway", folder.string());
}

Routine Loading::Load() {
    Prefs& prefs = Prefs::Current();
    if (prefs.HasKey("StartGame")) {
        core::SavedGame::RemoveStaleTemporaries(DataFolder::Path());
        prefs.SetInt("ChangeTutorial", 1);
        co_await WaitSeconds(0.01);
        shopLevelNo = core::StoredValue::Int("shopLevel", 0);
        if (prefs.GetInt("isv16", 0) != 1) {
            prefs.SetInt("isv16", 1);
            const float gift = GiftForShopLevel(shopLevelNo);
            core::CurrencyManager::AddToStoredCash(gift);
            Log::Info("A returning player at shop level {} gets the one-time gift of {}", shopLevelNo, gift);
        }
        co_await WaitSeconds(0.1);
    } else {
        // A store that could not be opened says nothing about the save on disk.
        if (prefs.OpenFailed()) {
            Log::Error("The settings store cannot be written; the saved files are left as they are");
        } else {
            Log::Info("The tutorial was never completed: the saved game starts afresh");
            DeleteAllSavedFiles();
        }
        co_await WaitSeconds(0.01);
        // Ad revenue not reported yet is the analytics service's, not the saved game's.
        std::vector<std::string> kept{"LicenseCount"};
        kept.insert(kept.end(), rewards::DirovaManager::kKeys.begin(), rewards::DirovaManager::kKeys.end());
        prefs.DeleteAllExcept(kept);
        // The volumes were stored at the first frame, before this reset took them away again.
        if (auto* sound = presentation::SoundManager::instance.Get()) sound->LoadVolumes();
        core::CurrencyManager::WriteFirstRunBalances();
        prefs.Flush();
        co_await WaitSeconds(0.2);
    }
    prefs.SetInt("isv16", 1);
    if (!prefs.HasKey("gameStarted") && langauagePanel) langauagePanel->SetActive(true);
    prefs.Flush();
    prepared_ = true;
}

}  // namespace startup
