#pragma once
// The expansion tab of the laptop shop: eight steps, each bought once with cash, each taking
// away a wall of the store onto a new strip of floor. The shop level decides how many steps are
// on sale (the level table's expensionNo); only the step after those owned can be bought, so the
// count of owned steps ("expensionCount") only ever rises.
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Text.h"

namespace core {
class CurrencyManager;
}
namespace shopfloor {
class StoreExpansion;
}

namespace day {

class ExpensionManager : public platform::Component {
public:
    static platform::Ref<ExpensionManager> Instance;
    static constexpr const char* kCountKey = "expensionCount";
    static constexpr const char* kOwned = "OWNED";
    static constexpr const char* kBuy = "buy";
    static constexpr const char* kBuyPrevious = "Buy Previous License";

    core::LevelData levelData;
    std::vector<platform::Ref<platform::Button>> expensionBuyBtn;
    std::vector<platform::Ref<platform::Text>> expensionText;
    std::string grey = "grey", yellow = "yellow";
    platform::Ref<core::CurrencyManager> currencyManager;
    platform::Ref<shopfloor::StoreExpansion> store;  // the building the steps open up
    platform::Ref<platform::GameObject> notEnoughCash;
    int expensionCount = 0;
    int shopLevelNo = 0;

    // The cash price of the step that makes n steps owned (1 to 8); 0 for any other n.
    static int Price(int n);
    // The caption of a step not on sale yet: the first shop level (as players count them) whose
    // row of the table offers it; empty when no level does.
    static std::string LevelCaption(const core::LevelData& levels, int step);
    // The owned steps from the settings store, a count outside 0 to 8 repaired to the nearest.
    static int StoredCount();

    // The buy button of step i (from 0) passes i + 1. Only the next step, on sale at this shop
    // level and paid for from the stored balance, is bought.
    void BuyLicense(int ExpensionCount);
    void UpdateExpensionPanelUi();
    // The tab comes into view: the panel and the staff offers are brought up to date.
    void OnTabShown();
    // The steps the shop level puts on sale (those owned included).
    int OnSale() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowNotEnoughCash();
};

}  // namespace day
