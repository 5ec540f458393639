#pragma once
// The game scene's start-up: a loading panel covers the scene while its heavy objects come on
// one after another, the session is counted and the saved game is prepared. Until the tutorial
// has been completed ("StartGame") every start clears the save and begins again with the
// first-run balances; a returning player gets a one-time gift by shop level.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace startup {

class Loading : public platform::Component {
public:
    platform::Ref<platform::Image> loadingBar;
    platform::Ref<platform::GameObject> loadingPanel;
    platform::Ref<platform::GameObject> langauagePanel;
    int shopLevelNo = 0;
    int sessionCount = 0;
    std::vector<platform::Ref<platform::GameObject>> objectsToOpen;

    static constexpr float kObjectInterval = 0.1f;
    static constexpr float kBarStepPerFrame = 0.001f;

    // The returning player's gift: 100 per shop level up to level 10, 1500 above.
    static float GiftForShopLevel(int shopLevel);
    // True once the save preparation has run to its end.
    bool Prepared() const { return prepared_; }

    void Start() override;
    void Update() override;

private:
    platform::Routine OpenObjects();
    platform::Routine Load();
    static void DeleteAllSavedFiles();
    bool prepared_ = false;
};

}  // namespace startup
