#include "shopfloor/SetPriceElement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/Prefs.h"
#include "presentation/SoundManager.h"
#include "rewards/AdsManager.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/ShelfDetails.h"
#include "tutorial/TutorialProgress.h"

namespace shopfloor {

using platform::Log;
using platform::Money;

namespace {

long long Cents(float amount) {
    return std::llround(Money::RoundToCents(amount) * 100.0);
}

std::string Amount(float amount) {
    return Money::TwoDecimals(amount);
}

void SetText(const platform::Ref<platform::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

int SetPriceElement::EnergyForPrice(float price, float marketPrice, float maxValue) {
    const long long above = Cents(price) - Cents(marketPrice);
    if (above <= 0) return 0;
    const long long range = Cents(maxValue) - Cents(marketPrice);
    // With no room above the market price every dearer price is as far out as it gets.
    if (range <= 0) return 10;
    if (100 * above <= 25 * range) return 2;
    if (100 * above <= 40 * range) return 4;
    if (100 * above <= 55 * range) return 6;
    if (100 * above <= 75 * range) return 8;
    return 10;
}

float SetPriceElement::PercentageOfRange(float price, float marketPrice, float maxValue) {
    if (!(maxValue > marketPrice)) return price > marketPrice ? 100.0f : 0.0f;
    return (price - marketPrice) / (maxValue - marketPrice) * 100.0f;
}

void SetPriceElement::HookSlider() {
    if (sliderListener_ || !slider) return;
    sliderListener_ = slider->onValueChanged.AddListener([this](float) { sliderCallback(); });
}

void SetPriceElement::SetSlider(float value) {
    if (!slider) return;
    settingSlider_ = true;
    slider->SetValueWithoutNotify(value);
    settingSlider_ = false;
}

void SetPriceElement::Awake() {
    HookSlider();
}

void SetPriceElement::OnEnable() {
    HookSlider();
    if (!ShelfDetails) {
        Log::Warning("Price panel '{}' opened without its shelf", gameObject().name);
        return;
    }
    ItemData = ShelfDetails->Product();
    if (!ItemData) {
        Log::Warning("Price panel of shelf {} opened while the shelf has no product",
                     ShelfDetails->myUniqueId);
        return;
    }
    ItemData->UpdateProfit();
    SetText(marketPriceTxt, "Market Price: $ " + Amount(ItemData->marketPrice));
    SetText(itemcostTxt, "Cost: $ " + Amount(ItemData->cost));
    SetText(itemcostTxt1, "Cost: $ " + Amount(ItemData->cost));
    const std::string name = core::DisplayName(ItemData->itemName);
    SetText(itemNameTxt, name);
    SetText(itemNameTxt1, name);
    if (itemImg) itemImg->sprite = ItemData->ItemImage;
    ShowPrice();
    ShowProfit();
    if (slider) {
        settingSlider_ = true;
        slider->SetMaxValue(ItemData->maxValue);
        slider->SetValueWithoutNotify(ItemData->price);
        settingSlider_ = false;
    }
    platform::Prefs& prefs = platform::Prefs::Current();
    if (prefs.GetInt(kHandKey, 0) == 0) {
        if (hand) hand->SetActive(true);
        prefs.SetInt(kHandKey, 1);
    }
    SetEnergy();
}

void SetPriceElement::Start() {
    if (ItemData) SetSlider(ItemData->price);
}

void SetPriceElement::sliderCallback() {
    if (settingSlider_ || !ItemData || !slider) return;
    presentation::SoundManager::Play(&presentation::SoundManager::setPrice);
    // Prices are whole cents, as the labels show them and as customers pay them.
    ItemData->price = static_cast<float>(Money::RoundToCents(slider->Value()));
    Refresh();
}

float SetPriceElement::Stepped(float price, int steps) {
    // Whole cents after every step: a float cent added again and again drifts off the cent
    // (3.00 plus thirty cents would store 3.2999997) and the tap's floor of one cent with it.
    return static_cast<float>(Money::RoundToCents(static_cast<double>(price) + steps * kPriceStep));
}

void SetPriceElement::Plus() {
    presentation::SoundManager::Play(&presentation::SoundManager::uiClick);
    if (!ItemData || ItemData->price >= ItemData->maxValue) return;
    ItemData->price = Stepped(ItemData->price, 1);
    SetSlider(ItemData->price);
    Refresh();
}

void SetPriceElement::minus() {
    presentation::SoundManager::Play(&presentation::SoundManager::uiClick);
    if (!ItemData || Cents(ItemData->price) <= 1) return;
    ItemData->price = Stepped(ItemData->price, -1);
    SetSlider(ItemData->price);
    Refresh();
}

// Holding starts stepping only after the first delay, so a quick tap is the one step of its
// click and not two.
void SetPriceElement::OnPlusButtonDown() {
    isplus = true;
    lastChangeTime = static_cast<float>(engine().time.gameTime);
}

void SetPriceElement::OnPlusButtonUp() {
    isplus = false;
}

void SetPriceElement::OnMinusButtonDown() {
    isminus = true;
    lastChangeTime = static_cast<float>(engine().time.gameTime);
}

void SetPriceElement::OnMinusButtonUp() {
    isminus = false;
}

void SetPriceElement::Update() {
    const bool plusHeld = plusButton && plusButton->IsHeld();
    if (plusHeld != wasPlusHeld_) plusHeld ? OnPlusButtonDown() : OnPlusButtonUp();
    wasPlusHeld_ = plusHeld;
    const bool minusHeld = minusButton && minusButton->IsHeld();
    if (minusHeld != wasMinusHeld_) minusHeld ? OnMinusButtonDown() : OnMinusButtonUp();
    wasMinusHeld_ = minusHeld;

    if (!(isplus || isminus) || !ItemData) return;
    const auto now = static_cast<float>(engine().time.gameTime);
    if (now - lastChangeTime < priceChangeDelay) return;
    lastChangeTime = now;
    if (isplus && ItemData->price < ItemData->maxValue) ItemData->price = Stepped(ItemData->price, 1);
    // Held down the price reaches 0 and stops there: goods are never paid to be taken.
    if (isminus && ItemData->price > 0) ItemData->price = std::max(0.0f, Stepped(ItemData->price, -1));
    UpdatePriceDisplay();
}

void SetPriceElement::UpdatePriceDisplay() {
    presentation::SoundManager::Play(&presentation::SoundManager::uiClick);
    if (!ItemData) return;
    SetSlider(ItemData->price);
    Refresh();
}

void SetPriceElement::Refresh() {
    ShowPrice();
    ItemData->UpdateProfit();
    ShowProfit();
    SetEnergy();
}

void SetPriceElement::ShowPrice() {
    SetText(priceTxt, "$ " + Amount(ItemData->price));
    SetText(priceTxt1, "$ " + Amount(ItemData->price));
}

void SetPriceElement::ShowProfit() {
    SetText(profitTxt, "Profit $ " + Amount(ItemData->profit));
    if (profitTxt) profitTxt->color = ItemData->profit <= 0 ? red : green;
}

void SetPriceElement::SetEnergy() {
    if (!ItemData) return;
    const float upper = slider ? slider->MaxValue() : ItemData->maxValue;
    const float value = static_cast<float>(Money::RoundToCents(slider ? slider->Value() : ItemData->price));
    SetSlider(value);
    percentage = PercentageOfRange(value, ItemData->marketPrice, upper);
    enregyRequired = EnergyForPrice(value, ItemData->marketPrice, upper);
    SetText(enrgyTxt, std::to_string(enregyRequired));
    SetText(energyReasonTxt, enregyRequired > 0 ? kEnergyReasonAbove : kEnergyReasonNone);
    SetSlider(ItemData->price);
}

void SetPriceElement::ReturnSetPrice() {
    presentation::SoundManager::Play(&presentation::SoundManager::uiClick);
    const bool inTutorial = tutorial::TutorialProgress::IsRunning();
    if (!inTutorial && ItemData) {
        rewards::AdsManager::LogEventIfRunning("set_price" +
                                               std::string(core::ItemsNameText(ItemData->itemName)));
    }

    core::CurrencyManager* currency = core::CurrencyManager::Instance.Get();
    const int energy = currency ? currency->energyTotal : 0;
    if (energy < enregyRequired) {
        // The price is already stored; the panel stays open until the player can pay.
        // The product shop's energy offer; the game manager holds its panel.
        if (auto* game = core::GameManager::Instance.Get(); game && game->energyOfferPanel) {
            game->energyOfferPanel->SetActive(true);
        } else {
            Log::Warning("Price panel: {} energy needed, {} available, and no energy offer to open",
                         enregyRequired, energy);
        }
        return;
    }
    if (currency) currency->DecreaseEnergy(enregyRequired);
    if (ShelfDetails) ShelfDetails->gameObject().tag = shopfloor::ShelfDetails::kShelfTag;
    gameObject().SetActive(false);
    // The interaction controller hides its set-price button and gives the player the view back.
    if (ShelfDetails)
        if (LevelManager* controller = core::Reach(LevelManager::Instance, "interaction controller"))
            controller->PriceConfirmed(*ShelfDetails);

    // Every shelf customers buy from shows the new price. (The shop's stock lists will name those
    // shelves once they are kept; until then they are the stocked non-cart shelves.)
    for (auto* shelf : engine().FindObjectsOfType<shopfloor::ShelfDetails>())
        if (!shelf->iscart && !shelf->IsEmpty()) shelf->UpdatePriceText();
    // The tutorial moves on only once the price is paid for and the view is back, so a player
    // short of energy stays on this step and its pan is not undone by the view's return.
    if (inTutorial)
        if (tutorial::TutorialProgress* guide = tutorial::TutorialProgress::Find()) guide->PriceConfirmed();
}

void SetPriceElement::OnDestroy() {
    if (sliderListener_ && slider) slider->onValueChanged.RemoveListener(sliderListener_);
    sliderListener_ = 0;
}

}  // namespace shopfloor
