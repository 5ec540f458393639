#pragma once
// The cotton candy cart: unlocked once for energy, stocked with flavour bottles on its own shelf,
// and worked by holding the make button. A held button spins the bottle in the machine; every
// spin that finishes puts one candy on a free serving point, and a bottle gives exactly two.
// The machine never spins without a free serving point, so no candy is ever made into nothing.
//
// A bottle leaves the cart's shelf through the shelf's own rule the moment it goes into the
// machine, and the machine's state (the bottle in it, candies made from it, candies waiting on
// the serving points) is written to the settings store at once, so a restart neither brings a
// used bottle back nor loses a candy.
#include <optional>
#include <string>
#include <vector>

#include "core/ItemData.h"
#include "core/ItemsName.h"
#include "customers/CottonCandyStation.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "shopfloor/ShelfDetails.h"

namespace customers {

class NPC_Controller;

// One serving point on the cart: a candy stands there, and a customer may be coming for it.
struct cottonCandyPlacementPoint {
    platform::Ref<platform::GameObject> point;
    bool isoccupied = false;
    bool isBooked = false;
    core::ItemData* CottonCandyData = nullptr;  // the candy's flavour product
};

class CottonCandyManager : public CottonCandyStation {
public:
    static inline platform::Ref<CottonCandyManager> Instacne;

    static constexpr const char* kUnlockedKey = "isCottonCandyUnlocked";
    static constexpr const char* kMachineKey = "cottonCandyMachine";
    static constexpr int kUnlockEnergy = 50;
    static constexpr int kCandiesPerBottle = 2;
    static constexpr float kSpinSeconds = 3;  // holding the button this long makes one candy
    // The volume on the pavement where street customers may be drawn in to the cart.
    static constexpr const char* kTriggerTag = "CottonCandy";
    // Two passers in five who may take a candy go for one.
    static constexpr int kRollOutOf = 5;
    static constexpr int kRollTakes = 2;

    // --- scene references ---
    platform::Ref<shopfloor::ShelfDetails> shelfDetailsCart;
    std::vector<cottonCandyPlacementPoint> cottoncandyPlacementPoints;
    std::vector<core::ItemData>* catalogue = nullptr;
    platform::Ref<platform::GameObject> noBotlles, NoSapceAvailble, unlockCottonCandyPanel, LockCanvas, botle;
    // The make button: the station reads whether a finger rests on it (press and release).
    platform::Ref<platform::Button> makeButton;
    // Where a customer stands to take a candy: in front of the cart.
    platform::Ref<platform::GameObject> standPoint;
    static constexpr float kNoticeSeconds = 2;

    // --- state ---
    bool isCottonCandyUnlocked = false;
    bool isBottleDropped = false;  // a bottle is in the machine
    core::itemsName selectedCottonCandyFlavour = core::itemsName::Candy_Strawberry;
    int makingCandyCount = 0;  // candies made from the bottle in the machine
    bool held = false;         // the make button is down
    float spun = 0;            // seconds spun towards the next candy
    int randomCottonCandy = 0;  // the last passer's roll
    // Customers on their way to a booked candy, in the order they set off.
    std::vector<platform::Ref<NPC_Controller>> npcQueue;

    // --- the face the interaction controller uses ---
    bool Unlocked() const override { return isCottonCandyUnlocked; }
    void ShowUnlockPanel() override;
    int CartBottles() const override;
    void ShowNoBottles() override;

    // Spends the energy and stores the flag; a second unlock costs nothing. Without enough
    // energy the energy offers open. True when the cart is (now) unlocked.
    bool UnlockCottonCandyCart();
    // The make button's press and release: the machine runs only while it is held.
    void MakeCottonCandyPoniterDown();
    void MakeCottonCandyPoniterUP();

    int FreeServingPoints() const;
    int ReadyCandies() const;
    int Bookings() const;
    // The candies still to come from the bottle in the machine.
    int CandiesInMachine() const { return isBottleDropped ? kCandiesPerBottle - makingCandyCount : 0; }

    // Customers: the first ready candy nobody is coming for is booked (its index, or none);
    // a booking is given back when the customer goes without it; taking the candy frees the
    // point and hands over the flavour the customer will pay for.
    std::optional<size_t> BookCandy();
    void ReleaseBooking(size_t point);
    core::ItemData* TakeCandy(size_t point);

    // A customer meets the cart's volume on the pavement. Only one from the street (not inside,
    // carrying nothing, not leaving) while the store is open and has room may be drawn in; two
    // in five go for a ready candy nobody else is coming for. True when it set off for one.
    bool CustomerPassing(NPC_Controller& npc);
    bool MayTakeCandy(const NPC_Controller& npc) const;
    // The passer's roll decides (0 to kRollOutOf - 1; below kRollTakes it goes for a candy).
    bool DrawIn(NPC_Controller& npc, int roll);
    // Where a customer coming for the candy at this point stands.
    platform::Vector3 StandPointFor(size_t point) const;
    void RemoveNPCFromQueue(const NPC_Controller& npc);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    core::ItemData* Flavour(core::itemsName name) const;
    // The next bottle off the cart's shelf into the machine; false when the shelf has none.
    bool LoadBottle();
    // A spin has finished: the candy goes to the first free point.
    void MakingEnd();
    void ShowCandy(cottonCandyPlacementPoint& point, bool shown);
    void ShowNotice(const platform::Ref<platform::GameObject>& notice);
    void SaveMachine() const;
    void LoadMachine();
    bool buttonWasHeld_ = false;
};

}  // namespace customers
