#pragma once
// The free delivery: now and then an offer button counts down a minute; a player who takes it
// and watches a rewarded video gets the delivery character, who brings a box of goods that fit
// an empty shelf and stocks it. The goods are drawn among the licensed products the shelf takes;
// when no shelf is empty, or none of the licensed goods fit the empty ones, a notice says so
// before any video is offered. One character comes at a time, and not again for 30 s after a
// call.
#include <nlohmann/json.hpp>
#include <vector>

#include "core/ItemData.h"
#include "core/ItemRacktype.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"

namespace shopfloor {
class ObjectCountinBox;
class ShelfDetails;
}  // namespace shopfloor

namespace supply {

class DeleiveryBoy;

class DeleviryManager : public platform::Component {
public:
    template <typename T>
    using Ref = platform::Ref<T>;

    static Ref<DeleviryManager> instance;
    static constexpr int kVideoOffer = 9;
    static constexpr int kLowestLevel = 2;
    static constexpr int kOfferSeconds = 60;
    static constexpr float kCycleDelay = 2;
    static constexpr int kTicksPerCheck = 5;
    static constexpr float kPauseSeconds = 30;
    static constexpr float kNoticeSeconds = 1.5f;
    static constexpr const char* kEnabledKey = "firstSessionDeleviry";
    static constexpr const char* kNoSpace = "No empty shelf for a delivery";
    static constexpr const char* kNothingFits = "None of your licensed goods fit the empty shelf";
    static constexpr const char* kNoInternet = "No internet connection";

    Ref<platform::GameObject> delevieryBtn;
    Ref<platform::Text> timerText;
    Ref<platform::GameObject> noSpaceAvailbale;  // the notice; its label says why
    Ref<platform::Text> noticeText;
    bool isHired = false;  // the character is out, or the pause after a call runs
    bool firstSessionDeleviry1 = false;
    int ignore2 = 0;
    core::ItemRacktype itemRacktype = core::ItemRacktype::Rack;
    Ref<shopfloor::ShelfDetails> shelfDetail;
    Ref<DeleiveryBoy> deleviryBoy;
    Ref<platform::GameObject> deleviryBoxHands;
    Ref<platform::GameObject> objSpawned;
    Ref<shopfloor::ObjectCountinBox> objectCountinBox;
    int secondsLeft = 0;  // of the offer on screen

    // An empty shelf and the product for it (null when nothing fits); emptyShelf says whether
    // any listed shelf was empty at all.
    struct Choice {
        shopfloor::ShelfDetails* shelf = nullptr;
        core::ItemData* product = nullptr;
        bool emptyShelf = false;
    };
    // The licensed products (the first `licensed` entries of the catalogue) the shelf takes.
    static std::vector<core::ItemData*> Fitting(const shopfloor::ShelfDetails& shelf,
                                                std::vector<core::ItemData>& catalogue, int licensed);
    // The first empty shelf some licensed product fits, with one of those products drawn from
    // the game's random stream when draw is set (else the first).
    Choice Choose(bool draw) const;

    // The offer button: a video when a shelf can be stocked, else the notice saying why not.
    void watchVideoDeleviryBoy();
    // The video was watched: the character sets out. False when it cannot (one is out already,
    // or every shelf has been filled meanwhile).
    bool RewardDeleviryBoy();
    // The box for the chosen shelf goes into the character's hands, and the character sets out.
    bool SelectItem(core::ItemData& product);
    // The character is back or gone: the offer may return once the pause is over.
    void CharacterGone();
    bool CharacterOut() const;
    // What the world dump's "delivery" section shows.
    nlohmann::ordered_json State() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    platform::Routine StartdeleviryManage();
    platform::Routine WaitforAgainHore();
    platform::Routine WaitnoSpacehide();
    bool OfferAllowed() const;
    void ShowOffer(bool shown);
    void ShowNotice(const char* message);
    void UpdateHired();

    bool pausing_ = false;
    platform::RoutineHandle noticeHide_;
};

}  // namespace supply
