#pragma once
// A shelf's price panel: the player moves a slider or taps (or holds) + and - to set the
// product's selling price, sees cost, market price and profit, and confirms by paying the
// energy the new price costs. Every change is stored at once; confirming only pays and closes.
#include <string>

#include "core/ItemData.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Slider.h"
#include "platform/Text.h"

namespace shopfloor {

class ShelfDetails;

class SetPriceElement : public platform::Component {
public:
    static constexpr float kPriceStep = 0.01f;
    static constexpr const char* kHandKey = "hand";

    core::ItemData* ItemData = nullptr;  // taken from the shelf on opening
    platform::Ref<shopfloor::ShelfDetails> ShelfDetails;
    platform::Ref<platform::Text> itemNameTxt, itemNameTxt1;
    platform::Ref<platform::Text> itemcostTxt, itemcostTxt1;
    platform::Ref<platform::Text> profitTxt;
    platform::Ref<platform::Text> marketPriceTxt;
    platform::Ref<platform::Text> priceTxt, priceTxt1;
    platform::Ref<platform::Image> itemImg;
    platform::Ref<platform::Text> enrgyTxt;
    // Why the price costs energy (or that it costs none), under the cost.
    platform::Ref<platform::Text> energyReasonTxt;
    static constexpr const char* kEnergyReasonAbove = "A price above the market price costs energy to set";
    static constexpr const char* kEnergyReasonNone = "At or below the market price: no energy";
    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::GameObject> hand;
    platform::Color green{0, 1, 0, 1};
    platform::Color red{1, 0, 0, 1};
    bool isplus = false;
    bool isminus = false;
    float priceChangeDelay = 0.035f;
    float lastChangeTime = 0;
    int enregyRequired = 0;
    float percentage = 0;
    // The + and - buttons; while a finger holds one the price keeps stepping.
    platform::Ref<platform::Button> plusButton, minusButton;

    // Energy a price costs, by how far it lies from the market price towards the highest
    // price: 0 up to the market price, then 2, 4, 6, 8 up to 25, 40, 55, 75 % and 10 beyond.
    // Whole cents are compared, so a price exactly on a band's edge stays in the lower band.
    static int EnergyForPrice(float price, float marketPrice, float maxValue);
    static float PercentageOfRange(float price, float marketPrice, float maxValue);
    // The price after that many steps of a cent, rounded to the whole cent.
    static float Stepped(float price, int steps);

    void sliderCallback();
    void Plus();
    void minus();
    void OnPlusButtonDown();
    void OnPlusButtonUp();
    void OnMinusButtonDown();
    void OnMinusButtonUp();
    void UpdatePriceDisplay();
    void SetEnergy();
    void ReturnSetPrice();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HookSlider();
    void SetSlider(float value);
    void Refresh();
    void ShowPrice();
    void ShowProfit();
    int sliderListener_ = 0;
    bool settingSlider_ = false;  // the panel moves the slider itself: not a player's drag
    bool wasPlusHeld_ = false;
    bool wasMinusHeld_ = false;
};

}  // namespace shopfloor
