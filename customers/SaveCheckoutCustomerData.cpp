#include "customers/SaveCheckoutCustomerData.h"

#include <algorithm>

#include "customers/CheckOutPoint.h"
#include "customers/CustomerLooks.h"
#include "customers/NPCS_Queue_Manager.h"
#include "customers/NPC_Controller.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/NavMesh.h"
#include "platform/Prefs.h"

namespace customers {

using platform::Log;
using platform::Quaternion;
using platform::Vector3;

platform::Ref<SaveCheckoutCustomerData> SaveCheckoutCustomerData::Instance;

namespace {

// The saved look, brought inside what the content has now; a restored customer brings no kid.
CustomerLook LookOf(const CustomerData& record) {
    CustomerLook look;
    look.randomobj = record.randomobj;
    look.randomIndex = record.textureIndex;
    look.randomMat = record.randomMat;
    look.randomHair = record.randomHair;
    look.randomShoes = record.randomShoes;
    look.randomBaerd = record.randomBaerd;
    look.randomheadPhones = record.randomheadPhones;
    look.randomsunGlass = record.randomsunGlass;
    return CustomerLook::Clamped(look, CustomerLooksContent::Current());
}

// A saved spot is put back on the walkable floor; one farther from it than this is not the store.
constexpr float kFloorSearch = 2;

// Who is kept, in the order they stand: the counter and the queue places first, then the rest
// of the queue, then those still shopping.
std::vector<const NPC_Controller*> InsideInOrder(const NPCS_Queue_Manager& queue) {
    std::vector<const NPC_Controller*> order;
    auto add = [&](const NPC_Controller* npc) {
        if (npc && npc->gameObject().ActiveInHierarchy() && std::find(order.begin(), order.end(), npc) == order.end())
            order.push_back(npc);
    };
    for (const auto& place : queue.CheckOutPointsList)
        if (place && place->isOccupied) add(place->occupant.Get());
    for (const auto& npc : queue.npcsInQueue) add(npc.Get());
    for (const auto& npc : queue.npcsinShop) add(npc.Get());
    return order;
}

}  // namespace

void SaveCheckoutCustomerData::Awake() {
    Instance = this;
    filePath = platform::DataFolder::Path() / CheckoutCustomersFile::kFileName;
}

void SaveCheckoutCustomerData::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void SaveCheckoutCustomerData::Start() {
    StartRoutine(Restore());
}

std::vector<CustomerData> SaveCheckoutCustomerData::LoadAllCustomerData() {
    loadedCustomerList.clear();
    if (!platform::Files::IsFile(filePath)) {
        Log::Info("No customers were waiting at the counter ({})", filePath.string());
        return loadedCustomerList;
    }
    const NPCS_Queue_Manager* queue = NPCS_Queue_Manager::Instance.Get();
    const int places = queue ? static_cast<int>(queue->CheckOutPointsList.size()) : 0;
    const std::optional<std::string> text = platform::Files::ReadAllText(filePath);
    if (text) loadedCustomerList = CheckoutCustomersFile::FromText(*text, places);
    Log::Info("{} customer(s) come back to the counter from {}", loadedCustomerList.size(), filePath.string());
    return loadedCustomerList;
}

bool SaveCheckoutCustomerData::RecordOf(const NPC_Controller& npc, CustomerData& record) {
    // Goods paid for are the buyer's: a customer whose payment was accepted is not kept.
    if (!npc.isInShop || npc.UnpaidUnits() <= 0) return false;
    record = CustomerData{};
    for (const itemsToBuy& entry : npc.itemToBuy)
        if (entry.picked && entry.unitCount > 0) record.itemToBuy.push_back({entry.itemName, entry.unitCount});
    if (record.itemToBuy.empty()) return false;
    if (const auto* looks = npc.gameObject().GetComponent<CustomerLooks>()) {
        const CustomerLook& look = looks->Look();
        record.randomobj = look.randomobj;
        record.textureIndex = look.randomIndex;
        record.randomMat = look.randomMat;
        record.randomHair = look.randomHair;
        record.randomShoes = look.randomShoes;
        record.randomBaerd = look.randomBaerd;
        record.randomheadPhones = look.randomheadPhones;
        record.randomsunGlass = look.randomsunGlass;
    }
    const Vector3 p = npc.gameObject().Position();
    record.position = {p.x, p.y, p.z};
    const Quaternion r = npc.gameObject().Rotation();
    record.rotaion = {r.x, r.y, r.z, r.w};
    record.currentPickupIndex = static_cast<int>(record.itemToBuy.size());
    record.isInShop = true;
    record.canCheckOut = npc.canCheckOut;
    record.onlyOnce = npc.onlyOnce;
    record.isCheckOutpoint = npc.isCheckOutpoint;
    return true;
}

void SaveCheckoutCustomerData::SaveAllCustomerData() {
    std::vector<CustomerData> records;
    if (const NPCS_Queue_Manager* queue = NPCS_Queue_Manager::Instance.Get())
        for (const NPC_Controller* npc : InsideInOrder(*queue)) {
            CustomerData record;
            if (RecordOf(*npc, record)) records.push_back(std::move(record));
        }
    // Those the file still holds that have not come back yet stay in it, behind the others.
    records.insert(records.end(), pending_.begin(), pending_.end());
    if (records.empty()) {
        DeleteCustomerDataFile();
        return;
    }
    if (!platform::Files::WriteAllText(filePath, CheckoutCustomersFile::ToText(records)))
        Log::Error("The customers at the counter could not be saved to {}", filePath.string());
    else
        Log::Info("{} customer(s) with goods saved to {}", records.size(), filePath.string());
}

void SaveCheckoutCustomerData::DeleteCustomerDataFile() {
    if (!platform::Files::IsFile(filePath)) return;
    if (!platform::Files::DeleteFile(filePath)) Log::Error("{} could not be deleted", filePath.string());
}

void SaveCheckoutCustomerData::OnApplicationPause(bool paused) {
    // Back in the app the customers are here again: a file left behind would bring them back a
    // second time after a later crash, to pay again for goods they had paid for.
    if (paused)
        SaveAllCustomerData();
    else if (pending_.empty())
        DeleteCustomerDataFile();
}

void SaveCheckoutCustomerData::OnApplicationQuit() {
    SaveAllCustomerData();
}

platform::Routine SaveCheckoutCustomerData::Restore() {
    // A game before the end of the tutorial starts afresh: its start-up deletes the file.
    if (!platform::Prefs::Current().HasKey("StartGame")) co_return;
    pending_ = LoadAllCustomerData();
    while (!pending_.empty()) {
        NPCS_Queue_Manager* queue = NPCS_Queue_Manager::Instance.Get();
        if (!queue) {
            Log::Warning("No customer queue in this scene; the saved customers wait in {}", filePath.string());
            co_return;
        }
        const CustomerData record = pending_.front();
        pending_.erase(pending_.begin());
        RestoreOne(*queue, record);
        co_await platform::WaitRealSeconds(kRestoreGap);
    }
    DeleteCustomerDataFile();
}

void SaveCheckoutCustomerData::RestoreOne(NPCS_Queue_Manager& queue, const CustomerData& record) {
    Vector3 at{record.position.x, record.position.y, record.position.z};
    platform::NavMeshHit floor;
    if (auto* nav = engine().GetSystem<platform::NavMesh>(); nav && nav->HasMesh()) {
        if (nav->SamplePosition(at, kFloorSearch, floor))
            at = floor.position;
        else if (!queue.CheckOutPointsList.empty() && queue.CheckOutPointsList.front())
            at = queue.CheckOutPointsList.front()->gameObject().Position();  // the queue's end is found from there
    }
    const Quaternion facing{record.rotaion.x, record.rotaion.y, record.rotaion.z, record.rotaion.w};
    NPC_Controller* npc = queue.GetPooledNPC(at, facing);
    if (!npc) {
        Log::Error("No customer could be made for a saved customer; its goods are lost");
        return;
    }
    if (auto* looks = npc->gameObject().GetComponent<CustomerLooks>()) looks->Dress(LookOf(record));
    const size_t street = queue.patrolPoint.size() > 1 ? 1 : 0;
    if (!queue.patrolPoint.empty()) npc->patrolPoint = queue.patrolPoint[street];
    if (street < queue.startPoint.size()) npc->startPoint = queue.startPoint[street].position;
    npc->isSaveed = true;
    npc->savedIndex = static_cast<int>(loadedCustomerList.size() - pending_.size() - 1);
    for (const SavedGoods& goods : record.itemToBuy) {
        npc->itemToBuy.push_back({goods.itemName, goods.unitCount, true});
        npc->carriedUnits += goods.unitCount;
    }
    npc->currentPickupIndex = static_cast<int>(npc->itemToBuy.size());
    npc->isInShop = true;
    npc->isDecision = true;
    // Whatever it was doing, it comes back to pay: every entry it keeps is picked.
    npc->canCheckOut = true;
    queue.npcsList.emplace_back(npc);
    queue.JoinShop(*npc);
    npc->onlyOnce = true;
    queue.JoinQueue(*npc);
    Log::Info("Customer {} comes back to pay for {} goods", npc->gameObject().name, npc->carriedUnits);
    npc->MoveToNextPickup();
}

}  // namespace customers
