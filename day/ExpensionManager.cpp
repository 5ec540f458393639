/*
 * Sells the store's expansion steps in order and keeps the tab's buttons in line with what is
 * owned and on sale. The stored count under kCountKey is the authority; expensionCount and
 * shopLevelNo are copies refreshed from the settings. BuyLicense reads the settings again, checks
 * turn, shop level and cash, then charges, saves, redraws the panel and opens the building, in
 * that order. OnSale works from the shopLevelNo field, so that has to be refreshed before it is
 * called.
 */
#include "day/ExpensionManager.h"

#include <algorithm>

#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "core/PublishedPart.h"
#include "core/StoredValue.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UiFactory.h"
#include "platform/WorldState.h"
#include "rewards/AdsManager.h"
#include "shopfloor/StoreExpansion.h"
#include "supply/PurchasingShop.h"

namespace day {

using platform::Log;

platform::Ref<ExpensionManager> ExpensionManager::Instance;

namespace {

// Entry n - 1 is the price that brings the owned count to n: 600 for the first, 15000 for the
// eighth. If kExpansionSteps grows without new entries here, the language fills the rest with 0
// and Price returns 0 for them.
constexpr int kPrices[core::kExpansionSteps] = {600, 900, 1500, 2100, 3600, 5700, 9300, 15000};
constexpr float kNoticeSeconds = 2;

// The steps bought and the floor they make, for the tools that read the world dump.
platform::WorldState::Json ExpansionSection(platform::Engine&) {
    // Read straight from the settings, without StoredCount's range repair, so the dump shows the
    // number as saved.
    platform::WorldState::Json section = {
        {"owned", platform::Prefs::Current().GetInt(ExpensionManager::kCountKey, 0)}};
    if (auto* manager = ExpensionManager::Instance.Get()) section["onSale"] = manager->OnSale();
    if (auto* store = shopfloor::StoreExpansion::Instance.Get()) {
        const shopfloor::StoreBounds floor = store->BoundsAt(store->Steps());
        section["storeSteps"] = store->Steps();
        section["floorMin"] = {floor.min.x, floor.min.z};
        section["floorMax"] = {floor.max.x, floor.max.z};
    }
    return section;
}

[[maybe_unused]] const bool kExpansionReported = platform::WorldState::Add("expansion", ExpansionSection);

}  // namespace

int ExpensionManager::Price(int n) {
    return n >= 1 && n <= core::kExpansionSteps ? kPrices[n - 1] : 0;
}

// Step counts from 0, so a row covers it once its expensionNo exceeds it. With expensionNo 0, 1, 3
// down the table, step 1 is first covered by the third row and the caption is "shop level no 3".
std::string ExpensionManager::LevelCaption(const core::LevelData& levels, int step) {
    const auto& rows = levels.levelDetailss;
    for (size_t level = 0; level < rows.size(); ++level)
        if (rows[level].expensionNo > step) return "shop level no " + std::to_string(level + 1);
    return {};
}

int ExpensionManager::StoredCount() {
    return core::StoredValue::Int(kCountKey, 0, 0, core::kExpansionSteps);
}

int ExpensionManager::OnSale() const {
    return levelData.levelDetailss.empty() ? 0 : levelData.At(shopLevelNo).expensionNo;
}

void ExpensionManager::Awake() {
    Instance = this;
}

void ExpensionManager::Start() {
    UpdateExpensionPanelUi();
}

void ExpensionManager::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void ExpensionManager::OnTabShown() {
    UpdateExpensionPanelUi();
    if (auto* gm = core::Reach(core::GameManager::Instance, "game manager")) {
        gm->checkRestocker();
        gm->checkCashier();
    }
}

// With 2 owned and 4 on sale, steps 0 and 1 read OWNED, step 2 can be bought, step 3 waits for it,
// and step 4 onwards name the shop level they need.
void ExpensionManager::UpdateExpensionPanelUi() {
    expensionCount = StoredCount();
    shopLevelNo = core::StoredValue::Count("shopLevel");
    const int onSale = OnSale();
    for (size_t i = 0; i < expensionBuyBtn.size(); ++i) {
        platform::Button* button = expensionBuyBtn[i].Get();
        if (!button) continue;
        const int step = static_cast<int>(i);
        platform::Text* label = i < expensionText.size() ? expensionText[i].Get() : nullptr;
        std::string caption;
        button->interactable = false;
        if (step < expensionCount) {
            caption = kOwned;
        } else if (step < onSale) {
            // Only the next step is for sale; those after it wait for it.
            button->interactable = step == expensionCount;
            caption = button->interactable ? kBuy : kBuyPrevious;
        } else {
            caption = LevelCaption(levelData, step);
        }
        if (platform::Image* image = button->TargetGraphic()) image->sprite = step < expensionCount ? grey : yellow;
        // An empty caption means no shop level offers the step; the label then keeps its text.
        if (label && !caption.empty()) label->text = caption;
    }
}

void ExpensionManager::BuyLicense(int ExpensionCount) {
    const int owned = StoredCount();
    shopLevelNo = core::StoredValue::Count("shopLevel");
    const int onSale = OnSale();
    // A button out of turn (a step owned, or one after the next) buys nothing: the count of
    // owned steps never falls and no wall comes back to be paid for again.
    if (ExpensionCount != owned + 1 || ExpensionCount > std::min(onSale, core::kExpansionSteps)) {
        Log::Warning("Expansion step {} is not on sale with {} owned at shop level {}", ExpensionCount, owned,
                     shopLevelNo + 1);
        UpdateExpensionPanelUi();
        return;
    }
    const int price = Price(ExpensionCount);
    core::CurrencyManager* currency = currencyManager.Get();
    if (!currency || !currency->CanAfford(static_cast<float>(price))) {
        if (auto* shop = core::Reach(supply::PurchasingShop::Instance, "laptop shop")) shop->OpenCashPanel();
        ShowNotEnoughCash();
        return;
    }
    currency->MinusCash(static_cast<float>(price));
    platform::Prefs& prefs = platform::Prefs::Current();
    prefs.SetInt(kCountKey, ExpensionCount);
    prefs.Flush();
    // Redrawn after the save, because the panel reads the owned count back from the settings.
    UpdateExpensionPanelUi();
    // The building gets the new total, not an increment; without a building the purchase is still
    // saved.
    if (auto* building = store.Get()) building->Apply(ExpensionCount);
    if (auto* ads = rewards::AdsManager::Instance.Get())
        ads->LogEvent("User_Purchased_Expension" + std::to_string(ExpensionCount) + "_Day" +
                      std::to_string(core::StoredValue::Count("daycount")));
}

void ExpensionManager::ShowNotEnoughCash() {
    if (!notEnoughCash) return;
    platform::UiFactory::Show(notEnoughCash, true);
    Invoke([this] { platform::UiFactory::Show(notEnoughCash, false); }, kNoticeSeconds);
}

}  // namespace day
