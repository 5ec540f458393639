/*
 * Spins bottles from the cart's crate into candies and gives those candies to customers from the
 * street. Update follows the make button: a press loads a bottle if the machine is empty, held
 * time adds up, and each full spin puts a candy on the first free serving point. On the other
 * side, CustomerPassing books a finished candy and sends the customer to it, and TakeCandy later
 * clears the point. Both sides meet in the list of serving points, where a candy can be standing,
 * booked or gone. The machine and the candies are saved after each change, but bookings and a spin
 * in progress are not.
 */
#include "customers/CottonCandyManager.h"

#include <nlohmann/json.hpp>

#include "core/CurrencyManager.h"
#include "customers/NPCS_Queue_Manager.h"
#include "customers/NPC_Controller.h"
#include "day/TimerScript.h"
#include "day/DayLog.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/UiFactory.h"
#include "platform/WorldState.h"
#include "rewards/AdsManager.h"
#include "supply/PurchasingShop.h"

namespace customers {

using platform::Log;
using platform::Prefs;
using platform::UiFactory;

namespace {

using Json = platform::WorldState::Json;

// Without a cart the section is null, and "inMachine" is null while no bottle is loaded.
Json CottonCandySection(platform::Engine&) {
    const CottonCandyManager* cart = CottonCandyManager::Instacne.Get();
    if (!cart) return Json();
    return {{"unlocked", cart->isCottonCandyUnlocked},
            {"bottles", cart->CartBottles()},
            {"inMachine", cart->isBottleDropped
                              ? Json(std::string(core::ItemsNameText(cart->selectedCottonCandyFlavour)))
                              : Json()},
            {"madeFromBottle", cart->makingCandyCount},
            {"candiesReady", cart->ReadyCandies()},
            {"bookings", cart->Bookings()},
            {"servingPoints", static_cast<int>(cart->cottoncandyPlacementPoints.size())},
            {"customersComing", static_cast<int>(cart->npcQueue.size())}};
}

// Exists only for its initialiser, which registers the section at startup; nothing reads the
// value.
[[maybe_unused]] const bool kCottonCandyReported = platform::WorldState::Add("cottonCandy", CottonCandySection);

}  // namespace

void CottonCandyManager::Awake() {
    CottonCandyStation::Awake();
    Instacne = this;
}

void CottonCandyManager::OnDestroy() {
    // Cleared only if it still points here, so destroying an old cart cannot wipe out a newer one.
    if (Instacne.Get() == this) Instacne = nullptr;
    CottonCandyStation::OnDestroy();
}

void CottonCandyManager::Start() {
    isCottonCandyUnlocked = Prefs::Current().GetInt(kUnlockedKey) == 1;
    if (isCottonCandyUnlocked) UiFactory::Show(LockCanvas, false);
    // Runs for a locked cart too, so the stored state is restored whatever the lock says.
    LoadMachine();
}

void CottonCandyManager::ShowUnlockPanel() { UiFactory::Show(unlockCottonCandyPanel, true); }

void CottonCandyManager::ShowNoBottles() { ShowNotice(noBotlles); }

void CottonCandyManager::ShowNotice(const platform::Ref<platform::GameObject>& notice) {
    if (!notice) return;
    UiFactory::Show(notice, true);
    // The callback runs after this call has returned, so it captures its own copy of the Ref.
    Invoke([notice] { UiFactory::Show(notice, false); }, kNoticeSeconds);
}

int CottonCandyManager::CartBottles() const {
    const shopfloor::ShelfDetails* shelf = shelfDetailsCart.Get();
    // A missing shelf or a negative stored count reads as no bottles.
    return shelf ? std::max(0, shelf->shelfData.ItemCount) : 0;
}

// Returns true when the cart is open afterwards, so a repeated call succeeds without charging
// again.
bool CottonCandyManager::UnlockCottonCandyCart() {
    if (isCottonCandyUnlocked) return true;
    core::CurrencyManager* currency = core::CurrencyManager::Instance.Get();
    if (!currency) {
        Log::Error("CottonCandyManager: no currency manager to pay the cart's unlock with");
        return false;
    }
    // Exactly kUnlockEnergy is enough. With less, nothing is taken and the energy panel is offered
    // instead.
    if (currency->energyTotal < kUnlockEnergy) {
        if (auto* shop = supply::PurchasingShop::Instance.Get()) shop->OpenEnergyPanel();
        return false;
    }
    currency->DecreaseEnergy(kUnlockEnergy);
    rewards::AdsManager::LogEventIfRunning("Unlock_CottonCandy_Cart");
    isCottonCandyUnlocked = true;
    Prefs::Current().SetInt(kUnlockedKey, 1);
    // Written out at once, so the paid unlock survives the game being closed right afterwards.
    Prefs::Current().Flush();
    UiFactory::Show(unlockCottonCandyPanel, false);
    UiFactory::Show(LockCanvas, false);
    return true;
}

int CottonCandyManager::FreeServingPoints() const {
    int free = 0;
    for (const auto& p : cottoncandyPlacementPoints)
        if (!p.isoccupied) ++free;
    return free;
}

// Booked candies count too, because they stand on their points until taken: with six points and
// four free, two are ready.
int CottonCandyManager::ReadyCandies() const {
    return static_cast<int>(cottoncandyPlacementPoints.size()) - FreeServingPoints();
}

int CottonCandyManager::Bookings() const {
    int booked = 0;
    for (const auto& p : cottoncandyPlacementPoints)
        if (p.isBooked) ++booked;
    return booked;
}

void CottonCandyManager::MakeCottonCandyPoniterDown() {
    if (!isCottonCandyUnlocked) {
        ShowUnlockPanel();
        return;
    }
    // Checked before a bottle is touched: a bottle loaded with nowhere to put its candy would
    // only wait in the machine, and a spin with nowhere to go would lose its candy.
    if (FreeServingPoints() == 0) {
        ShowNotice(NoSapceAvailble);
        return;
    }
    // A bottle still in the machine is used up first; only an empty machine takes one from the
    // crate.
    if (!isBottleDropped && !LoadBottle()) {
        ShowNoBottles();
        return;
    }
    held = true;
}

// Keeps the time already spun, so letting go halfway leaves only the other half for the next
// press.
void CottonCandyManager::MakeCottonCandyPoniterUP() { held = false; }

void CottonCandyManager::Update() {
    if (makeButton) {
        const bool down = makeButton->IsHeld();
        // Acts on the change, not on the state, so one press opens the panel or notice once. After
        // a refused press the finger has to lift before it can try again.
        if (down && !buttonWasHeld_) MakeCottonCandyPoniterDown();
        if (!down && buttonWasHeld_) MakeCottonCandyPoniterUP();
        buttonWasHeld_ = down;
    }
    if (!held || !isBottleDropped) return;
    if (FreeServingPoints() == 0) {
        // Every point filled (a candy standing there again) while the button was held.
        held = false;
        ShowNotice(NoSapceAvailble);
        return;
    }
    spun += platform::Time::DeltaTime();
    // One candy at most per frame; time beyond the full spin is dropped when MakingEnd resets the
    // counter.
    if (spun >= kSpinSeconds) MakingEnd();
}

bool CottonCandyManager::LoadBottle() {
    shopfloor::ShelfDetails* shelf = shelfDetailsCart.Get();
    if (!shelf || shelf->IsEmpty()) return false;
    // Read before the unit is taken, so the flavour does not depend on what the shelf keeps after
    // giving up its last bottle.
    const core::itemsName flavour = shelf->shelfData.myitemName;
    // The shelf's rule takes the bottle off and saves the shelf at once.
    platform::GameObject* bottle = shelf->TakeTopUnit();
    if (!bottle) return false;
    gameObject().engine().Destroy(bottle);
    selectedCottonCandyFlavour = flavour;
    isBottleDropped = true;
    makingCandyCount = 0;
    spun = 0;
    UiFactory::Show(botle, true);
    // One bottle becomes two candies: the store holds one unit more than the bottle was.
    day::DayLog::UnitsMade(kCandiesPerBottle - 1);
    // The crate has already been saved without this bottle, so the machine must be saved with it,
    // or closing the game here would lose it.
    SaveMachine();
    rewards::AdsManager::LogEventIfRunning("CottonCandy_Bottle_Pick");
    return true;
}

void CottonCandyManager::MakingEnd() {
    spun = 0;
    cottonCandyPlacementPoint* free = nullptr;
    for (auto& p : cottoncandyPlacementPoints)
        if (!p.isoccupied) {
            free = &p;
            break;
        }
    if (!free) return;  // Update checks first; kept so a candy can never be made into nothing
    free->isoccupied = true;
    free->isBooked = false;
    // A pointer into the catalogue, not a copy. It is set before ShowCandy, which picks the model
    // by it.
    free->CottonCandyData = Flavour(selectedCottonCandyFlavour);
    ShowCandy(*free, true);
    // With two candies per bottle, the first brings the count to 1 and the bottle stays; the
    // second brings it to 2, which empties the machine and resets the count to 0.
    if (++makingCandyCount >= kCandiesPerBottle) {
        isBottleDropped = false;
        makingCandyCount = 0;
        UiFactory::Show(botle, false);
    }
    SaveMachine();
    // Candy is left in this bottle, so a held button simply starts the next spin.
    if (isBottleDropped) return;
    // The bottle is used up: a held button goes on with the next one while there is room.
    if (held && (FreeServingPoints() == 0 || !LoadBottle())) held = false;
}

// Promises the first candy that is standing and not yet promised, and returns its index. The
// caller must end the booking with TakeCandy or ReleaseBooking, or the candy stays reserved for
// the rest of the session.
std::optional<size_t> CottonCandyManager::BookCandy() {
    for (size_t i = 0; i < cottoncandyPlacementPoints.size(); ++i) {
        auto& p = cottoncandyPlacementPoints[i];
        if (p.isoccupied && !p.isBooked && p.CottonCandyData) {
            p.isBooked = true;
            return i;
        }
    }
    return std::nullopt;
}

// The candy itself stays and can be booked again; an index out of range is ignored.
void CottonCandyManager::ReleaseBooking(size_t point) {
    if (point < cottoncandyPlacementPoints.size()) cottoncandyPlacementPoints[point].isBooked = false;
}

// Clears the candy and its booking together and frees the point for the next spin. The returned
// item belongs to the catalogue, so the caller must not delete it. An empty point or a bad index
// gives null.
core::ItemData* CottonCandyManager::TakeCandy(size_t point) {
    if (point >= cottoncandyPlacementPoints.size()) return nullptr;
    auto& p = cottoncandyPlacementPoints[point];
    if (!p.isoccupied) return nullptr;
    core::ItemData* candy = p.CottonCandyData;
    p.isoccupied = false;
    p.isBooked = false;
    p.CottonCandyData = nullptr;
    ShowCandy(p, false);
    SaveMachine();
    return candy;
}

bool CottonCandyManager::CustomerPassing(NPC_Controller& npc) {
    // Only a customer who may take one rolls, so the others leave the game's draws alone.
    return MayTakeCandy(npc) && DrawIn(npc, platform::Random::Range(0, kRollOutOf));
}

bool CottonCandyManager::MayTakeCandy(const NPC_Controller& npc) const {
    if (!isCottonCandyUnlocked) return false;
    if (!NPC_Controller::LoadBoolean(day::TimerScript::kShopOpenKey) ||
        NPC_Controller::LoadBoolean(day::TimerScript::kDayTimeOutKey))
        return false;
    // A shopper already inside, or one carrying goods, is billed for what it carries only: a
    // candy is for a customer coming in from the street.
    if (npc.getOut || npc.isInCart || npc.isInShop || npc.isPriceHigh || !npc.itemToBuy.empty() ||
        npc.carriedUnits > 0)
        return false;
    const NPCS_Queue_Manager* queue = NPCS_Queue_Manager::Instance.Get();
    // Allows one customer more than the shop's limit: with a limit of 5, a sixth may still be
    // drawn in but not a seventh.
    return queue && queue->CustomersInside() < queue->maxnNpsCanInShop + 1;
}

// Takes the roll from outside, so a given roll leads to a predictable result. Rolls from 0 up to
// but not including kRollTakes win, and the roll is recorded even when it loses.
bool CottonCandyManager::DrawIn(NPC_Controller& npc, int roll) {
    randomCottonCandy = roll;
    NPCS_Queue_Manager* queue = NPCS_Queue_Manager::Instance.Get();
    if (!queue || roll < 0 || roll >= kRollTakes) return false;
    // Booked before the customer joins the shop, so nobody is let in for a candy that is not
    // there. Nothing after this can refuse, so the booking needs no undoing.
    const std::optional<size_t> point = BookCandy();
    if (!point) return false;
    queue->JoinShop(npc);
    // Drops entries whose customer no longer exists, so the list does not grow with dead
    // references.
    std::erase_if(npcQueue, [](const auto& ref) { return !ref; });
    npcQueue.emplace_back(&npc);
    npc.GoToCart(*point, StandPointFor(*point));
    return true;
}

platform::Vector3 CottonCandyManager::StandPointFor(size_t point) const {
    const platform::GameObject& cart = gameObject();
    platform::Vector3 local = standPoint ? standPoint->localPosition : platform::Vector3{};
    // Side by side along the cart, each in front of its own candy.
    if (point < cottoncandyPlacementPoints.size())
        if (const platform::GameObject* at = cottoncandyPlacementPoints[point].point.Get()) local.x = at->localPosition.x;
    // Turned with the cart, then moved to its place. A candy at x = -0.55 and a stand point at z =
    // -0.95 give, for an unturned cart at (10, 0, 5), the spot (9.45, 0, 4.05).
    return cart.Position() + cart.Rotation() * local;
}

void CottonCandyManager::RemoveNPCFromQueue(const NPC_Controller& npc) {
    for (size_t i = 0; i < npcQueue.size(); ++i)
        if (npcQueue[i].Get() == &npc) {
            Log::Info("NPC removed from queue at position {}", i);
            npcQueue.erase(npcQueue.begin() + static_cast<std::ptrdiff_t>(i));
            // Leaves at once, as erasing has shifted the entries behind this index; a customer not
            // in the list changes nothing.
            return;
        }
}

// Matches only cart items, so an ordinary product with the same name is passed over. Null means
// the catalogue is not set or does not hold the flavour.
core::ItemData* CottonCandyManager::Flavour(core::itemsName name) const {
    if (!catalogue) return nullptr;
    for (core::ItemData& item : *catalogue)
        if (item.itemName == name && item.iscartItem) return &item;
    return nullptr;
}

void CottonCandyManager::ShowCandy(cottonCandyPlacementPoint& point, bool shown) {
    platform::GameObject* at = point.point.Get();
    if (!at) return;
    // Every model is hidden first, so a point never shows two flavours at once.
    for (platform::GameObject* child : at->Children()) UiFactory::Show(child, false);
    if (!shown || !point.CottonCandyData) return;
    const std::string model(core::ItemsNameText(point.CottonCandyData->itemName));
    if (platform::GameObject* candy = at->Find(model)) UiFactory::Show(candy, true);
}

void CottonCandyManager::SaveMachine() const {
    nlohmann::json points = nlohmann::json::array();
    // An empty point is written as null to keep positions aligned: a candy on the second of three
    // points gives null, its name, null.
    for (const auto& p : cottoncandyPlacementPoints)
        points.push_back(p.isoccupied && p.CottonCandyData
                             ? nlohmann::json(std::string(core::ItemsNameText(p.CottonCandyData->itemName)))
                             : nlohmann::json());
    nlohmann::json machine = {
        {"bottle", isBottleDropped ? nlohmann::json(std::string(core::ItemsNameText(selectedCottonCandyFlavour)))
                                   : nlohmann::json()},
        {"made", makingCandyCount},
        {"points", points}};
    Prefs::Current().SetString(kMachineKey, machine.dump());
    Prefs::Current().Flush();
}

void CottonCandyManager::LoadMachine() {
    const std::string text = Prefs::Current().GetString(kMachineKey);
    if (text.empty()) return;
    // With exceptions turned off, broken text yields a discarded value, which then fails the
    // object check below.
    const nlohmann::json machine = nlohmann::json::parse(text, nullptr, false);
    if (!machine.is_object()) {
        Log::Warning("CottonCandyManager: the stored machine state cannot be read; the machine starts empty");
        return;
    }
    // Missing, non-text and unknown names all become null, so a flavour no longer in the catalogue
    // is dropped and not restored wrongly.
    auto flavourOf = [this](const nlohmann::json& value) -> core::ItemData* {
        if (!value.is_string()) return nullptr;
        auto name = core::ItemsNameFromText(value.get<std::string>());
        return name ? Flavour(*name) : nullptr;
    };
    if (core::ItemData* bottle = flavourOf(machine.value("bottle", nlohmann::json()))) {
        const auto made = machine.value("made", nlohmann::json());
        isBottleDropped = true;
        selectedCottonCandyFlavour = bottle->itemName;
        // Kept below a full bottle, so a restored bottle always has a candy left: with two per
        // bottle, a stored 5 becomes 1.
        makingCandyCount = made.is_number_integer() ? std::clamp(made.get<int>(), 0, kCandiesPerBottle - 1) : 0;
        UiFactory::Show(botle, true);
    }
    const auto points = machine.value("points", nlohmann::json::array());
    if (!points.is_array()) return;
    // Stops at the shorter list, so a cart built with more or fewer points than were saved still
    // loads.
    for (size_t i = 0; i < cottoncandyPlacementPoints.size() && i < points.size(); ++i) {
        auto& p = cottoncandyPlacementPoints[i];
        p.CottonCandyData = flavourOf(points[i]);
        p.isoccupied = p.CottonCandyData != nullptr;
        // The customers who made the bookings are not restored here, so each restored candy is
        // open to anyone.
        p.isBooked = false;
        ShowCandy(p, p.isoccupied);
    }
}

}  // namespace customers
