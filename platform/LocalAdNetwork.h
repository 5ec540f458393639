#pragma once
// The ad network of a desktop: plays the contract of platform/AdNetwork.h from a LocalAdConfig,
// with a random stream of its own (so ads never shift the game's draws) and on real time (the
// game's time stands still while an ad is on screen). A full-screen ad is a modal panel on a
// canvas kept across scenes (platform/AdScreen.h): an interstitial offers Skip after a few
// seconds, a rewarded video pays at its end and offers Close all along (closing it earlier pays
// nothing).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/AdNetwork.h"
#include "platform/LocalAdConfig.h"
#include "platform/RandomStream.h"

namespace platform {

class Engine;
class AdScreen;

class LocalAdNetwork : public AdNetwork {
public:
    LocalAdNetwork(Engine& engine, LocalAdConfig config, std::uint64_t seed);
    ~LocalAdNetwork() override;

    bool Reachable() const override;
    bool Initialise(std::function<void()> done) override;
    bool IsInitialised() const override { return initialised_; }
    void Load(const std::string& unit, AdFormat format) override;
    bool IsReady(const std::string& unit) const override;
    bool Show(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    bool Showing() const override;
    std::string CountryCode() const override { return config_.country; }
    nlohmann::ordered_json State() const override;

    void Update(float dt) override;
    const LocalAdConfig& Config() const { return config_; }

private:
    enum class UnitState { Empty, Loading, Ready, Showing };
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        UnitState state = UnitState::Empty;
        double due = 0;       // a load's answer
        double loadedAt = 0;  // when it became ready
        bool bannerShown = false;
    };

    double Now() const;  // real seconds since the network started
    bool Expired(const Unit& u) const;
    void Answer(const std::string& unit, Unit& u);
    void Post(std::function<void(AdListener&)> report);
    void ScreenClosed(const std::string& unit, bool rewarded);

    Engine& engine_;
    LocalAdConfig config_;
    RandomStream random_;
    double startedAt_ = 0;
    bool initialised_ = false;
    double initialiseDue_ = -1;
    std::function<void()> initialised_done_;
    std::map<std::string, Unit> units_;
    std::unique_ptr<AdScreen> screen_;
    std::unique_ptr<AdScreen> closing_;  // freed on the next frame, outside its own click
    std::string showing_;
    float savedTimeScale_ = 1;
};

}  // namespace platform
