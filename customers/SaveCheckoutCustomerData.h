#pragma once
// Customers waiting with goods when the app goes to the background or quits come back at the
// next start: every customer inside who carries goods it has not paid for (in the queue, at the
// counter, or still shopping) is written to "checkout_customers.json" with its looks, what it
// carries and where it stood; at the next start each comes back from the customer pool, in the
// same order, and queues to pay for the same goods. Coming back to the app deletes the file, so
// customers served afterwards never return to pay twice; a save while some are still to be
// restored keeps them.
#include <filesystem>
#include <vector>

#include "customers/CheckoutCustomersFile.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace customers {

class NPC_Controller;
class NPCS_Queue_Manager;

class SaveCheckoutCustomerData : public platform::Component {
public:
    static platform::Ref<SaveCheckoutCustomerData> Instance;
    static constexpr float kRestoreGap = 0.1f;  // seconds between two restored customers

    std::vector<CustomerData> loadedCustomerList;
    std::filesystem::path filePath;

    // The records in the file (also kept in loadedCustomerList); none without a file.
    std::vector<CustomerData> LoadAllCustomerData();
    // Writes every customer inside who carries unpaid goods, and the records not yet restored;
    // deletes the file when there is nobody.
    void SaveAllCustomerData();
    void DeleteCustomerDataFile();
    // The record of a customer as it stands now; false for one with nothing unpaid to keep.
    static bool RecordOf(const NPC_Controller& npc, CustomerData& record);
    // Customers still to come back from the file.
    int PendingRestores() const { return static_cast<int>(pending_.size()); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    platform::Routine Restore();
    void RestoreOne(NPCS_Queue_Manager& queue, const CustomerData& record);
    std::vector<CustomerData> pending_;
};

}  // namespace customers
