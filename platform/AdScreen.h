#pragma once
// A full-screen ad as the player sees it: a modal panel on a canvas of its own, kept across
// scenes and drawn over every other, so nothing behind it takes a touch. It counts in real time:
// an interstitial (or app-open ad) offers "AdSkipButton" after its skip time; a rewarded video
// shows "AdCloseButton" all along and reports its end once, when the video has played.
#include <functional>
#include <string>

#include "platform/AdNetwork.h"
#include "platform/Ref.h"

namespace platform {

class Engine;
class GameObject;
class Text;

class AdScreen {
public:
    static constexpr int kSortOrder = 1000;
    // closed(rewarded) runs when the player closes the ad; rewarded tells whether the video
    // had played to its end.
    AdScreen(Engine& engine, AdFormat format, double length, std::function<void(bool)> closed);
    ~AdScreen();
    AdScreen(const AdScreen&) = delete;
    AdScreen& operator=(const AdScreen&) = delete;

    // Moves the countdown to the real time now; true once when a rewarded video ends.
    bool Tick(double now);
    bool Finished() const { return finished_; }

private:
    void Close();
    static GameObject& KeptCanvas(Engine& engine);

    AdFormat format_;
    double length_;
    double startedAt_ = -1;
    bool finished_ = false;
    std::function<void(bool)> closed_;
    Ref<GameObject> root_;
    Ref<GameObject> skip_;
    Ref<Text> countdown_;
};

}  // namespace platform
