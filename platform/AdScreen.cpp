/*
 * Builds one ad's panel and runs it from countdown to close. The constructor lays out the panel on
 * a shared canvas, and Tick then measures elapsed time from its own first call. When the time runs
 * out, finished_ is set and an interstitial gets its Skip button. Either button leads to Close,
 * which hides the panel and hands finished_ to the callback.
 */
#include "platform/AdScreen.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/ModalPanel.h"
#include "platform/Text.h"
#include "platform/UiFactory.h"
#include "platform/UiTable.h"

namespace platform {

namespace {

// Rounds up, so 0.3 s left still reads "1"; a negative time gives "0".
std::string Seconds(double left) { return std::to_string(static_cast<long long>(std::ceil(std::max(0.0, left)))); }

}  // namespace

// Looks the canvas up by name among the root objects, so later ads reuse it.
GameObject& AdScreen::KeptCanvas(Engine& engine) {
    for (GameObject* root : engine.RootObjects())
        if (root->name == "AdCanvas") return *root;
    GameObject& canvas = UiFactory::Canvas(engine, "AdCanvas", kSortOrder);
    engine.DontDestroyOnLoad(canvas);
    return canvas;
}

AdScreen::AdScreen(Engine& engine, AdFormat format, double length, std::function<void(bool)> closed)
    : format_(format), length_(length), closed_(std::move(closed)) {
    const bool rewarded = format == AdFormat::Rewarded;
    const UiRow rows[] = {
        UiRow::Panel("AdScreen", {0, 0, 1920, 1080}, Color{0.05f, 0.05f, 0.08f, 1}).Stretched(),
        UiRow::Label("AdTitle", {0, 200, 1200, 120}, rewarded ? "Rewarded video" : "Advertisement", 72,
                     Color::White())
            .In("AdScreen"),
        UiRow::Label("AdCountdown", {0, 0, 1200, 100}, "", 48, Color::White()).In("AdScreen"),
        UiRow::Button("AdSkipButton", {760, 440, 280, 110}, "Skip", "close").In("AdScreen").Hidden(),
        UiRow::Button("AdCloseButton", {760, 440, 280, 110}, "Close", "close").In("AdScreen").Hidden(),
    };
    UiPanel panel = UiTable::Build(KeptCanvas(engine), rows, {{"close", [this] { Close(); }}});
    root_ = panel.Root();
    if (root_) root_->AddComponent<ModalPanel>();
    countdown_ = panel.Get<Text>("AdCountdown");
    skip_ = panel.Element("AdSkipButton");
    if (rewarded) UiFactory::Show(Ref<GameObject>(panel.Element("AdCloseButton")), true);
}

AdScreen::~AdScreen() {
    if (root_ && !root_->IsDestroyed()) {
        if (Engine* e = Engine::Current()) e->Destroy(root_.Get());
    }
}

bool AdScreen::Tick(double now) {
    // A negative startedAt_ means not started, so time before the first Tick doesn't shorten the
    // ad.
    if (startedAt_ < 0) startedAt_ = now;
    const double left = length_ - (now - startedAt_);
    const bool rewarded = format_ == AdFormat::Rewarded;
    if (countdown_) {
        if (left > 0)
            countdown_->text = (rewarded ? "Reward in " : "Skip in ") + Seconds(left);
        else
            countdown_->text = rewarded ? "Reward earned" : "";
    }
    // finished_ makes the end a one-time event: later calls still refresh the text but return
    // false.
    if (left > 0 || finished_) return false;
    finished_ = true;
    if (!rewarded) UiFactory::Show(skip_, true);
    return rewarded;
}

void AdScreen::Close() {
    if (!closed_) return;
    // Emptying closed_ before the call makes a second click return early.
    auto closed = std::move(closed_);
    closed_ = nullptr;
    // Gone from the screen at once; the owner frees this screen on a later frame, not inside
    // its own button's click.
    if (root_) root_->SetActive(false);
    // False only when a rewarded video is closed early.
    closed(finished_);
}

}  // namespace platform
