// Sound outputs and volumes, the audio mixer, the vibration setting and its failures, the
// entrance ambience, and the device memory reading.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/AudioSystem.h"
#include "platform/BoxCollider.h"
#include "platform/DeviceInfo.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Slider.h"
#include "platform/Vibrator.h"
#include "presentation/CheckPlayerIsinShop.h"
#include "presentation/GameSounds.h"
#include "presentation/SoundBuilder.h"
#include "presentation/SoundManager.h"
#include "presentation/Vibration.h"
#include "startup/SceneContext.h"
#include "tests/StandIns.h"
#include "tests/support/GameWorld.h"

using namespace platform;
using presentation::SoundManager;
using presentation::Vibration;

namespace {

// The settings window's two volume sliders, which the sound manager follows.
void BuildVolumeSliders(startup::SceneContext& scene) {
    // Without a sound manager there is nothing to attach the sliders to, so none are created.
    SoundManager* sound = scene.sound.Get();
    if (!sound) return;
    sound->musicSlider = &scene.engine.CreateObject("MusicSlider").AddComponent<Slider>();
    sound->soundsSlider = &scene.engine.CreateObject("SoundsSlider").AddComponent<Slider>();
}

class PresentationTest : public testworld::GameWorld {
protected:
    // The base fixture has to be set up before Open is called, and derived fixtures rely on both
    // having run before they add their own parts.
    void SetUp() override {
        GameWorld::SetUp();
        Open();
    }
    void TearDown() override {
        // A null backend brings back the built-in desktop vibrator, so a test's fake device is not
        // left in place for the next test.
        Vibrator::SetBackend(nullptr);
        GameWorld::TearDown();
    }
    void Frames(int n) {
        // Thirty frames make one second of game time, which is how the tests turn clip lengths
        // into frame counts.
        for (int i = 0; i < n; ++i) engine().Frame(1.0f / 30);
    }
    // The sound manager with its three outputs, as the game scene builds it, and two sliders.
    SoundManager& MakeSound() {
        // The sliders come second because their builder looks for the sound manager in the scene.
        Mount({{"sound and vibration", presentation::SoundBuilder::Build}, {"sliders", BuildVolumeSliders}});
        return *SoundManager::instance;
    }
};

TEST_F(PresentationTest, AFirstStartStoresTheDefaultVolumesAndTheSlidersShowThem) {
    SoundManager& sound = MakeSound();
    // The stored and displayed values are checked only after a frame has run on the newly built
    // objects.
    Frames(1);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("music"), 0.25f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("sounds"), 1.0f);
    EXPECT_FLOAT_EQ(sound.musicSlider->Value(), 0.25f);
    EXPECT_FLOAT_EQ(sound.musicSource->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(sound.soundsSlider->Value(), 1.0f);
    sound.musicSlider->SetValue(0.6f);
    // One call carries the slider's 0.6 into both the stored setting and the music output.
    sound.MusicValue();
    EXPECT_FLOAT_EQ(Prefs().GetFloat("music"), 0.6f);
    EXPECT_FLOAT_EQ(sound.musicSource->Volume(), 0.6f);
    EXPECT_FLOAT_EQ(sound.ambiues->Volume(), 1.0f) << "the ambience keeps its own volume";
}

TEST_F(PresentationTest, StoredVolumesOutOfRangeOrOfTheWrongTypeAreRepaired) {
    // The bad values are stored before the sound manager exists, so it meets them when it starts.
    // The 3 is clamped to 1 instead of going back to the music default of 0.25, and the text gives
    // way to a volume of 1. Each repair logs one warning.
    Prefs().SetFloat("music", 3);
    Prefs().SetString("sounds", "loud");
    LogCapture log;
    SoundManager& sound = MakeSound();
    Frames(1);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("music"), 1);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("sounds"), 1);
    EXPECT_FLOAT_EQ(sound.soundSource->Volume(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(PresentationTest, OneShotsOverlapAndEndAfterTheirLength) {
    SoundManager& sound = MakeSound();
    Frames(1);
    sound.PlaySoundOnce(sound.levelUp);
    sound.PlaySoundOnce(sound.uiClick);
    auto oneShots = [&] {
        int n = 0;
        // oneShot adds 0 or 1, so the looping ambience is left out of the count.
        for (const auto& v : AudioSystem::Of(engine()).Voices()) n += v.oneShot;
        return n;
    };
    EXPECT_EQ(oneShots(), 2);
    // The cast drops a partial frame, and the two extra frames make up for it and step past the
    // end. A clip of 0.5 seconds would get 15 + 2 = 17 frames.
    Frames(static_cast<int>(sound.uiClick->Length() * 30) + 2);
    EXPECT_EQ(oneShots(), 1) << "the click is over, the level-up chime still plays";
    // This counts the chime's full length again from the click's end, so it is more than the chime
    // still needs.
    Frames(static_cast<int>(sound.levelUp->Length() * 30) + 2);
    EXPECT_EQ(oneShots(), 0);
    EXPECT_TRUE(sound.ambiues->IsPlaying()) << "the looping ambience goes on";
}

TEST_F(PresentationTest, EveryClipTheGameNamesExists) {
    SoundManager& sound = MakeSound();
    // The list holds the addresses of the members, so the loop checks the manager's own clip
    // handles without copying them.
    for (const auto* clip : {&sound.grab,
                             &sound.trash,
                             &sound.trow,
                             &sound.open,
                             &sound.close,
                             &sound.shopOpen,
                             &sound.customerEnterShop,
                             &sound.placeItem,
                             &sound.dayEnd,
                             &sound.cashCounter,
                             &sound.uiClick,
                             &sound.currencyPlace,
                             &sound.coinPlace,
                             &sound.cardMachine,
                             &sound.itemScan,
                             &sound.cashTray,
                             &sound.itemDeleviry,
                             &sound.levelUp,
                             &sound.setPrice,
                             &sound.nahMale,
                             &sound.nahFemale,
                             &sound.yayMale,
                             &sound.yayFemale}) {
        // A missing clip has to end the test here, because the next lines dereference the handle.
        ASSERT_TRUE(*clip);
        EXPECT_GT((*clip)->Length(), 0.02f) << (*clip)->Name();
        EXPECT_LT((*clip)->Length(), 2.0f) << (*clip)->Name();
    }
    EXPECT_EQ(sound.hmmMale.size(), 2u);
    EXPECT_EQ(sound.hmmFemale.size(), 2u);
}

TEST_F(PresentationTest, TheMixerSumsVoicesAtTheirVolumesAndLoopsWrapAround) {
    AudioSystem& audio = AudioSystem::Of(engine());
    // No frame runs in this test, so the voices move on through the calls to Mix alone.
    audio.SetDeviceDriven(true);
    // Every sample has the same value, so an expected mix depends only on which voices still play
    // and how loud they are.
    auto clip = AudioClip::Create("dc", std::vector<float>(100, 0.5f), 100);
    GameObject& o = engine().CreateObject("Speaker");
    auto& a = o.AddComponent<AudioSource>();
    auto& b = engine().CreateObject("Other").AddComponent<AudioSource>();
    b.SetVolume(0.5f);
    a.PlayOneShot(clip);
    b.PlayOneShot(clip);
    // The buffer is 50 samples longer than the clip, which leaves room to see the voices end.
    std::vector<float> out(150, 0.0f);
    audio.Mix(out.data(), 150, 100);
    // The first output plays at full volume and the second at half: 0.5 * 1 + 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(out[0], 0.5f + 0.25f);
    EXPECT_FLOAT_EQ(out[99], 0.75f);
    EXPECT_FLOAT_EQ(out[100], 0.0f) << "one-shots end with their clip";
    EXPECT_TRUE(audio.Voices().empty());

    a.clip = clip;
    a.loop = true;
    a.Play();
    // The 100-sample clip goes round two and a half times, so index 249 falls on sample 49 of the
    // third pass.
    std::vector<float> loop(250, 0.0f);
    audio.Mix(loop.data(), 250, 100);
    EXPECT_FLOAT_EQ(loop[249], 0.5f);
    EXPECT_TRUE(a.IsPlaying());
    o.SetActive(false);
    EXPECT_FALSE(a.IsPlaying());
    o.SetActive(true);
    EXPECT_TRUE(a.IsPlaying()) << "a looping output resumes when switched back on";
}

// Counts what the device is asked to do, and fails on request.
class FakeVibrator : public VibratorBackend {
public:
    // opens counts attempts, including failed ones, while pulses counts only successful requests.
    int opens = 0, closes = 0, pulses = 0;
    bool failOpen = false, failPulse = false;
    bool Open(std::string* error) override {
        ++opens;
        // The text is written only on failure, and the caller must pass a valid pointer for it.
        if (failOpen) *error = "no motor";
        return !failOpen;
    }
    bool Vibrate(long, std::string* error) override {
        if (failPulse) {
            *error = "motor jammed";
            return false;
        }
        ++pulses;
        return true;
    }
    // Patterns share the pulse counter. The increment comes first, so the result is true from the
    // first call on.
    bool VibratePattern(const std::vector<long>&, int, std::string*) override { return ++pulses > 0; }
    bool Close(std::string*) override { return ++closes > 0; }
};

class VibrationTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        // The fake is installed before a test can call Make, so the component under test finds it
        // when it asks for the device.
        Vibrator::SetBackend(device);
    }
    // No frame is run here, so a test can still add listeners before the component's first frame.
    Vibration& Make() { return engine().CreateObject("Vibration").AddComponent<Vibration>(); }
    // Each test gets a new fixture object and with it a device whose counters start at zero.
    // Sharing ownership lets the test read and change the device after handing it over.
    std::shared_ptr<FakeVibrator> device = std::make_shared<FakeVibrator>();
};

TEST_F(VibrationTest, AStoredOffOrUnknownValueMeansOffAndNoServiceIsAsked) {
    // 2 stands for neither on nor off and must be treated as off, not as any non-zero value.
    for (int stored : {0, 2}) {
        Prefs().SetInt("VibrationEnabled", stored);
        Vibration& v = Make();
        v.Vibrate(50);
        EXPECT_FALSE(v.IsVibrationEnabled()) << stored;
        EXPECT_EQ(device->opens, 0) << stored;
        EXPECT_EQ(device->pulses, 0) << stored;
        // The old component gets a frame to disappear before the next round makes another. The
        // counters are not reset between rounds, so they must stay at zero throughout.
        engine().Destroy(&v.gameObject());
        Frames(1);
    }
}

TEST_F(VibrationTest, SwitchingOffAndOnAgainReacquiresTheServiceAndAnnouncesEachChange) {
    Vibration& v = Make();
    std::vector<bool> heard;
    // The listener is added before the first frame, or it would miss the opening announcement.
    v.OnVibrationStateChanged.AddListener([&](bool on) { heard.push_back(on); });
    Frames(1);
    EXPECT_EQ(heard, std::vector<bool>{true}) << "the first frame announces the state";
    v.SetVibrationEnabled(false);
    EXPECT_EQ(Prefs().GetInt("VibrationEnabled"), 0);
    EXPECT_FALSE(v.HoldsVibrator());
    v.Vibrate(50);
    EXPECT_EQ(device->pulses, 0);
    v.SetVibrationEnabled(true);
    EXPECT_TRUE(v.HoldsVibrator());
    v.Vibrate(50);
    EXPECT_EQ(device->pulses, 1);
    // The device was opened once at the start and once more on switching back on, because
    // switching off gave up the handle.
    EXPECT_EQ(device->opens, 2);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

TEST_F(VibrationTest, AListenerThatSetsTheStateDuringARefreshDoesNotCauseASecondAnnouncement) {
    Vibration& v = Make();
    int calls = 0;
    // The listener asks for the opposite of what it hears. If that request were announced in turn,
    // the two would call each other without end.
    v.OnVibrationStateChanged.AddListener([&](bool on) {
        ++calls;
        v.SetVibrationEnabled(!on);
    });
    v.UpdateVibrationUI();
    EXPECT_EQ(calls, 1);
}

TEST_F(VibrationTest, FailuresAreLoggedAndTheNextPulseAsksForANewHandle) {
    LogCapture log;
    device->failPulse = true;
    Vibration& v = Make();
    v.Vibrate(200);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Vibration failed: motor jammed"));
    // A failed pulse drops the handle, so the next call opens the device again instead of reusing
    // a broken one.
    EXPECT_FALSE(v.HoldsVibrator());
    device->failPulse = false;
    v.Vibrate(200);
    EXPECT_EQ(device->pulses, 1);
    // One open belongs to the first attempt and one to the retry; the failed pulse is not counted
    // above.
    EXPECT_EQ(device->opens, 2);

    device->failOpen = true;
    v.ReinitializeVibrator();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Failed to initialize vibrator: no motor"));
    // The device still refuses to open, so this call ends in a warning and the pulse count stays
    // at 1.
    v.Vibrate(50);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Vibrator is null, cannot vibrate"));
    EXPECT_EQ(device->pulses, 1);
}

TEST_F(VibrationTest, TheDesktopVibratorLogsEachPulse) {
    // This undoes the fake from SetUp and has to come before Make, so that the component gets the
    // desktop vibrator.
    Vibrator::SetBackend(nullptr);
    LogCapture log;
    Vibration& v = Make();
    v.Vibrate(50);
    v.VibratePattern({0, 100, 50, 100}, -1);
    // An empty pattern has no step to play and ends in a warning.
    v.VibratePattern({}, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[vibrator] pulse 50 ms"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[vibrator] pattern of 4 steps"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Vibration pattern failed"));
}

TEST_F(PresentationTest, TheStreetAmbienceStopsInsideTheStoreAndAfterTheDay) {
    SoundManager& sound = MakeSound();
    GameObject& player = engine().CreateObject("Player");
    // The test calls the trigger methods directly, so no physics step or player movement is
    // needed.
    auto& trigger = player.AddComponent<presentation::CheckPlayerIsinShop>();
    GameObject& gate = engine().CreateObject("ShopInside");
    // The two colliders differ in their object's tag, and that decides whether the trigger reacts.
    gate.tag = "Gate";
    auto& inside = gate.AddComponent<BoxCollider>();
    GameObject& street = engine().CreateObject("Street");
    auto& elsewhere = street.AddComponent<BoxCollider>();
    Frames(1);
    ASSERT_TRUE(sound.ambiues->IsPlaying());
    trigger.OnTriggerEnter(elsewhere);
    EXPECT_TRUE(sound.ambiues->IsPlaying()) << "only the gate counts";
    trigger.OnTriggerEnter(inside);
    EXPECT_FALSE(sound.ambiues->IsPlaying());
    trigger.OnTriggerExit(inside);
    EXPECT_TRUE(sound.ambiues->IsPlaying());
    // The checks above ran before this test created a clock, so leaving the store must restart the
    // ambience even then.
    auto& clock = engine().CreateObject("Clock").AddComponent<standins::Clock>();
    clock.timer = "8:59";
    clock.amPm = "PM";
    // Each case from here on makes a stay and then an exit, so the outcome rests on the clock
    // values set just before.
    trigger.OnTriggerStay(inside);
    trigger.OnTriggerExit(inside);
    EXPECT_TRUE(sound.ambiues->IsPlaying()) << "the day runs until 9:00 PM";
    clock.timer = "9:00";
    trigger.OnTriggerStay(inside);
    trigger.OnTriggerExit(inside);
    EXPECT_FALSE(sound.ambiues->IsPlaying()) << "the day is over at 9:00 PM";
    // The time text is still 9:00, so the AM or PM half must be part of the decision.
    clock.amPm = "AM";
    trigger.OnTriggerStay(inside);
    trigger.OnTriggerExit(inside);
    EXPECT_TRUE(sound.ambiues->IsPlaying()) << "9:00 AM is the morning";
    // The flag alone ends the day, even though the clock still shows 9:00 AM.
    clock.dayOut = true;
    trigger.OnTriggerStay(inside);
    trigger.OnTriggerExit(inside);
    EXPECT_FALSE(sound.ambiues->IsPlaying());
}

TEST(DeviceMemory, ReadFromMemInfoAndOverridable) {
    // The figure is in kB and the result in MB: 3584000 / 1024 = 3500.
    EXPECT_EQ(DeviceInfo::ParseMemInfo("MemTotal:        3584000 kB\nMemFree: 1 kB\n"), 3500);
    EXPECT_EQ(DeviceInfo::ParseMemInfo("MemFree: 1 kB\n"), std::nullopt);
    // A line with the right name but no number gives no result, the same as a missing line.
    EXPECT_EQ(DeviceInfo::ParseMemInfo("MemTotal: lots\n"), std::nullopt);
    // The real reading is checked before the override hides it.
    EXPECT_GT(DeviceInfo::TotalMemoryMB(), 0);
    DeviceInfo::OverrideTotalMemoryMB(3500);
    EXPECT_EQ(DeviceInfo::TotalMemoryMB(), 3500);
    // The override is shared by the whole process, so it is cleared for the tests that follow.
    DeviceInfo::OverrideTotalMemoryMB(std::nullopt);
}

}  // namespace
