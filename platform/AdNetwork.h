#pragma once
// The seam to an ad network: what the ad manager asks of one and the reports it gets back. A
// vendor's mediation SDK would sit behind it on a phone; on a desktop the local network
// (platform/LocalAdNetwork.h) plays the same contract from a data file. The network is a system
// of the engine, so whichever one the front-end made is found with
// Engine::CurrentSystem<AdNetwork>().
//
// Every report reaches the listener on the main thread, on a frame after the call that caused
// it, never inside the call: the listener never re-enters itself.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/EngineSystem.h"

namespace platform {

enum class AdFormat { Interstitial, Rewarded, AppOpen, MRec };
const char* AdFormatName(AdFormat format);

// One paid impression.
struct AdImpression {
    std::string unit, format, network, placement;
    double revenue = 0;  // USD
};

class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void OnAdLoaded(const std::string& unit) = 0;
    virtual void OnAdLoadFailed(const std::string& unit, const std::string& message, int code) = 0;
    virtual void OnAdDisplayed(const std::string& unit) = 0;
    // The ad was ready but could not be put on screen; nothing is shown and no hidden report follows.
    virtual void OnAdDisplayFailed(const std::string& unit, const std::string& message) = 0;
    virtual void OnAdHidden(const std::string& unit) = 0;
    virtual void OnAdReward(const std::string& unit) = 0;
    virtual void OnAdRevenue(const AdImpression& impression) = 0;
};

class AdNetwork : public EngineSystem {
public:
    // Load-failure codes.
    static constexpr int kNoFill = 204;
    static constexpr int kNetworkError = -1009;

    void SetListener(AdListener* listener) { listener_ = listener; }

    // Whether the device reaches any network now.
    virtual bool Reachable() const = 0;
    // Starts the SDK; done runs on the main thread once it is initialised. False: it could not
    // start (the caller may try again later).
    virtual bool Initialise(std::function<void()> done) = 0;
    virtual bool IsInitialised() const = 0;
    virtual void Load(const std::string& unit, AdFormat format) = 0;
    virtual bool IsReady(const std::string& unit) const = 0;
    // Puts a ready full-screen ad on screen, or shows a loaded banner. False when the unit has
    // nothing ready (no report follows).
    virtual bool Show(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    // A full-screen ad is on screen now.
    virtual bool Showing() const = 0;
    virtual std::string CountryCode() const = 0;
    // The network's own state for the world dump.
    virtual nlohmann::ordered_json State() const = 0;

protected:
    AdListener* listener_ = nullptr;
};

}  // namespace platform
