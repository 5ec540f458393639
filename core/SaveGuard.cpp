/*
 * Joins two signs of trouble into one blocked state: a save folder that failed its write test,
 * remembered in foldersBlocked_, and SaveTransaction::Failing(), asked afresh on each call. Start
 * tests the folders and applies the result; Update then compares Blocked() with shown_, the state
 * last announced, and calls ShowBlocked on a change. Refuses applies a new failure at once,
 * without waiting for the next Update.
 */
#include "core/SaveGuard.h"

#include "core/PublishedPart.h"
#include "core/SavedGame.h"
#include "day/StoreClock.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SaveTransaction.h"
#include "platform/Time.h"
#include "platform/WorldState.h"

namespace core {

using namespace platform;

Ref<SaveGuard> SaveGuard::Instance;

namespace {

// Outside tools (and the bot) see at once that the game has stopped taking money and goods.
WorldState::Json SavesSection(Engine&) {
    const SaveGuard* guard = SaveGuard::Instance.Get();
    return {{"failing", SaveTransaction::Failing()}, {"blocked", guard && guard->Blocked()}};
}

[[maybe_unused]] const bool kSavesReported = WorldState::Add("saves", SavesSection);

}  // namespace

void SaveGuard::Awake() {
    Instance = this;
}

void SaveGuard::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void SaveGuard::Start() {
    CheckFolders();
    ShowBlocked(Blocked());
}

bool SaveGuard::Refuses() {
    SaveGuard* guard = Reach(Instance, kPartName);
    if (!guard || !guard->Blocked()) return false;
    guard->ShowBlocked(true);
    return true;
}

bool SaveGuard::Blocked() const {
    return foldersBlocked_ || SaveTransaction::Failing();
}

// The data folder is listed even when absent, so its absence blocks; the shelf and order folders
// count only once they exist, so a new game is not blocked for lacking them.
std::vector<std::filesystem::path> SaveGuard::SaveFolders() {
    const std::filesystem::path data = DataFolder::Path();
    std::vector<std::filesystem::path> folders = {data};
    for (const char* name : {SavedGame::kShelfFolder, SavedGame::kOrderFolder})
        if (Files::Exists(data / name)) folders.push_back(data / name);
    return folders;
}

// Logs only when the result changes: the old value in "was" keeps a folder that stays unwritable
// from repeating the error at each retry.
void SaveGuard::CheckFolders() {
    const bool was = foldersBlocked_;
    foldersBlocked_ = false;
    for (const auto& folder : SaveFolders()) {
        if (Files::IsFolder(folder) && Files::CanWriteIn(folder)) continue;
        if (!was) Log::Error("The save folder '{}' cannot be written; the store stays closed until it can", folder.string());
        foldersBlocked_ = true;
        break;
    }
    if (was && !foldersBlocked_) Log::Info("The save folders can be written again");
}

void SaveGuard::Update() {
    // Only a failing folder is tried again: a working save costs no extra writes.
    if (foldersBlocked_ && (recheckIn_ -= Time::DeltaTime()) <= 0) {
        // recheckIn_ starts at 0, so the first retry comes in the first Update after a failed
        // start; later ones wait 2 seconds, for example four frames of 0.5.
        recheckIn_ = kRecheckSeconds;
        CheckFolders();
    }
    const bool blocked = Blocked();
    if (blocked != shown_) ShowBlocked(blocked);
}

// The notice is set before the early return, so it matches the state even when nothing changed;
// the logging and the closing of the store happen once per change.
void SaveGuard::ShowBlocked(bool blocked) {
    if (saveFailedNotice) saveFailedNotice->SetActive(blocked);
    if (blocked == shown_) return;
    shown_ = blocked;
    if (!blocked) {
        Log::Info("Saving works again; the store can open");
        return;
    }
    Log::Warning("The game cannot save: the store closes and takes no money until saving works again");
    // Closed at once, as at the day's end: a lock on the board must not keep it open.
    if (auto* clock = day::StoreClock::Instance.Get(); clock && clock->StoreOpen()) clock->OpenCloseShop(true);
}

}  // namespace core
