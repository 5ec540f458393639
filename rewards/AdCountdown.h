#pragma once
// The countdown to the next interstitial: from the interval (90 s unless the remote
// configuration says otherwise) down to 0, counting the play time that really passes, only once
// the tutorial is finished, and only while nothing holds it. What holds it is a set of named
// holds (the counter, the cotton candy station, each open panel that asks, an ad on screen), so
// one releasing its hold never undoes another's; starting it again while it runs changes
// nothing. In its last seconds a pop-up counts down while an ad is ready; at 0 the interstitial
// is shown, or, with none ready, the interval starts again.
#include <set>
#include <string>
#include <string_view>

namespace rewards {

class AdCountdown {
public:
    static constexpr float kDefaultInterval = 90;
    static constexpr float kPopUpSeconds = 6;

    // What one step asks of its owner.
    enum class Step { Idle, Counting, PopUp, Show, NotReady };

    float interval = kDefaultInterval;
    float remaining = kDefaultInterval;
    bool started = false;  // the tutorial is finished

    void Start() { started = true; }
    void Rewind() { remaining = interval; }
    void Hold(std::string holder) { holds_.insert(std::move(holder)); }
    // True when the holder had a hold.
    bool Release(std::string_view holder);
    bool HeldBy(std::string_view holder) const { return holds_.find(holder) != holds_.end(); }
    const std::set<std::string, std::less<>>& Holds() const { return holds_; }
    bool Running() const { return started && holds_.empty(); }

    // Moves the countdown on by the seconds that passed. adReady tells whether an interstitial
    // could be shown now. On NotReady the countdown has started the interval again; on Show the
    // owner shows the ad (and its hold stops the countdown).
    Step Advance(float seconds, bool adReady);
    // The pop-up's number: the whole seconds left, rounded up (6 down to 1).
    int PopUpNumber() const;

private:
    std::set<std::string, std::less<>> holds_;
};

}  // namespace rewards
