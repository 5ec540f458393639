/*
 * Builds the row of three tabs in the laptop shop window and the list of expansion steps, and
 * creates the ExpensionManager that sells them. Build gathers what it needs from the scene, stops
 * before creating anything if a required part is missing, and then fills the manager's fields. The
 * rows name their actions and widgets as strings, and Build hands UiTable the matching actions and
 * bindings, so a name changed in one place must change in the other. InteriorBuilder looks up the
 * InteriorTab panel made here, so this Build has to run first.
 */
#include "day/ExpansionTabBuilder.h"

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LevelData.h"
#include "day/ExpensionManager.h"
#include "platform/Log.h"
#include "platform/UiTable.h"
#include "presentation/UiStyle.h"
#include "shopfloor/StoreExpansion.h"
#include "startup/SceneContext.h"
#include "supply/PurchasingShop.h"

namespace day {

using namespace platform;
using presentation::kButtonColor;
using presentation::kWhite;
using supply::PurchasingShop;

namespace {

const Color kTabColor{0.55f, 0.6f, 0.75f, 1};
constexpr float kTopRowY = 335;  // the shop window's row of tabs
constexpr UiBox kTabContent{-300, -50, 1060, 660};

// A tab of the shop window: its button, its selected look and its content, hidden until opened.
void AddTab(std::vector<UiRow>& rows, const std::string& name, const std::string& caption, float x,
            const std::string& action) {
    // The selected look and the button share one box, so one can stand in the other's place when
    // the shop switches tabs.
    rows.push_back(UiRow::Panel(name + "TabSelected", {x, kTopRowY, 260, 70}, kButtonColor).Hidden());
    rows.push_back(UiRow::Label(name + "TabSelectedLabel", {0, 0, 240, 60}, caption, 34).In(name + "TabSelected"));
    rows.push_back(UiRow::Button(name + "TabBtn", {x, kTopRowY, 260, 70}, caption, action, kTabColor));
    rows.push_back(UiRow::Panel(name + "Tab", kTabContent, {0, 0, 0, 0.25f}).Hidden());
}

std::vector<UiRow> TabRows(const std::string& buttonSprite) {
    std::vector<UiRow> rows;
    AddTab(rows, "Expansion", "Expansion", -120, "expansion");
    AddTab(rows, "Decor", "Decoration", 140, "decor");
    AddTab(rows, "Interior", "Interior", 400, "interior");
    for (int i = 0; i < core::kExpansionSteps; ++i) {
        const std::string n = std::to_string(i);
        // Rows are 66 high and 76 apart: step 0 sits at 270 and step 7 at -262, within the panel's
        // 660 of height.
        const float y = 270.0f - 76.0f * static_cast<float>(i);
        // Widget and action names count from 0, while captions, prices and purchases count from 1:
        // i = 2 gives ExpansionName2, the text Expansion 3 and Price(3), $1500.
        rows.push_back(UiRow::Label("ExpansionName" + n, {-330, y, 300, 66}, "Expansion " + std::to_string(i + 1),
                                    32, kWhite)
                           .In("ExpansionTab"));
        rows.push_back(UiRow::Label("ExpansionPrice" + n, {0, y, 220, 66},
                                    "$" + std::to_string(ExpensionManager::Price(i + 1)), 32, kWhite)
                           .In("ExpansionTab"));
        // The caption starts empty; ExpensionManager::UpdateExpensionPanelUi writes it from the
        // owned count and the shop level.
        rows.push_back(UiRow::Button("ExpensionBuyBtn" + n, {330, y, 340, 66}, "", "buy" + n, kButtonColor)
                           .WithSprite(buttonSprite)
                           .In("ExpansionTab"));
    }
    return rows;
}

}  // namespace

void ExpansionTabBuilder::Build(startup::SceneContext& scene) {
    core::GameManager* gm = scene.Need(scene.game, "game manager", "Expansion");
    GameObject* panels = scene.Need(scene.canvases.panels, "panel canvas", "Expansion");
    PurchasingShop* shop = scene.Need(scene.shop, "laptop shop", "Expansion");
    GameObject* window = panels ? panels->Find("ShopPanel") : nullptr;
    if (!gm || !shop || !window) {
        if (panels) Log::Warning("Expansion: the scene has no shop window; the store cannot grow");
        return;
    }
    // The title makes room for the tabs, beside the close button.
    if (GameObject* title = window->Find("ShopPanelTitle")) title->localPosition = {620, kTopRowY, 0};

    GameObject& managers = scene.engine.CreateObject("Expansion");
    auto& expansion = managers.AddComponent<ExpensionManager>();
    expansion.levelData = scene.content.levels;
    expansion.currencyManager = scene.currency;
    expansion.store = scene.store.expansion;
    expansion.notEnoughCash = gm->notENoughCash;
    expansion.grey = gm->grey;
    expansion.yellow = gm->yellow;

    UiActions actions = {
        {"expansion", presentation::Click(*shop, &PurchasingShop::OpenExpensionTab)},
        {"decor", presentation::Click(*shop, &PurchasingShop::OpenDecorPanel)},
        {"interior", presentation::Click(*shop, &PurchasingShop::OpenInteriorPanel)},
    };
    std::vector<UiBinding> bindings = {
        {"ExpansionTabSelected", &shop->expansionSelect}, {"ExpansionTabBtn", &shop->expansionUnSelect},
        {"ExpansionTab", &shop->expansionTab},            {"DecorTabSelected", &shop->decorSelect},
        {"DecorTabBtn", &shop->decorUnSelect},            {"DecorTab", &shop->decorTab},
        {"InteriorTabSelected", &shop->interiorSelect},   {"InteriorTabBtn", &shop->interiorUnSelect},
        {"InteriorTab", &shop->interiorTab},
    };
    for (int i = 0; i < core::kExpansionSteps; ++i) {
        const std::string n = std::to_string(i);
        // i is captured by value, because the click comes after the loop has ended.
        actions["buy" + n] = presentation::Click(expansion, [i](ExpensionManager& m) { m.BuyLicense(i + 1); });
        // The manager reads a position in these lists as the step counted from 0, so they are
        // bound in ascending order.
        bindings.emplace_back("ExpensionBuyBtn" + n, &expansion.expensionBuyBtn);
        bindings.emplace_back("ExpensionBuyBtn" + n + "Label", &expansion.expensionText);
    }
    UiTable::Build(*window, TabRows(gm->yellow), actions, bindings);
}

}  // namespace day
