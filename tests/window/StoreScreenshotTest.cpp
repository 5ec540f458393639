// The game's own store as a player sees it, from screenshots of the executable drawn offscreen
// (at half the usual size, to keep the runs short):
// the carried box's details show the product's picture, an empty row the player aims at shows
// its green outline, the price panel shows the picture and a slider handle. The checks look for
// what a player would notice (colourful pictures, the outline's colour), never exact pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/window/OffscreenScene.h"

namespace fs = std::filesystem;

namespace {

using offscreen::Rgb;

struct Shot {
    int code = -1;
    std::string log;
    int width = 0, height = 0;
    offscreen::Picture picture;
    // x from the left, y from the top, as the picture is stored.
    Rgb At(int x, int y) const { return picture.At(x, y); }
    template <typename Match>
    int Count(int x0, int y0, int x1, int y1, Match match) const {
        return picture.Count(x0, x1, y0, y1, match);
    }
    bool Loaded() const { return !picture.pixels.empty(); }
};

// Plays the script from the first scene in a fresh data folder and captures frame `frames`.
void Capture(const std::string& name, const std::string& script, int frames, Shot& shot) {
    const fs::path dir =
        fs::temp_directory_path() / ("toystore-store-shot-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    const fs::path png = dir / "shot.png";
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen ") + TOYSTORE_BIN + " --data-dir " +
                            (dir / "data").string() + " --script " + (dir / "script.txt").string() +
                            " --screenshot " + png.string() + " --frames " + std::to_string(frames) +
                            " --width 640 --height 360 > " + (dir / "log.txt").string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream logFile(dir / "log.txt");
    shot.log.assign(std::istreambuf_iterator<char>(logFile), {});
    shot.code = WEXITSTATUS(rc);
    if (shot.code == 0 && offscreen::Load(png.string(), shot.picture)) {
        shot.width = shot.picture.width;
        shot.height = shot.picture.height;
    }
    fs::remove_all(dir);
}

// A picture's pixels: strongly coloured, unlike the panels, the white of a blank image or the
// greys of the shop.
bool Colourful(Rgb p) {
    return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 70;
}

// A returning player (no tutorial in the way) on a fresh device: the starter boxes are there.
const char* const kArrive = "set-pref int StartGame 1\nwait 13\npress LanguageOk\nwait 1\n";
const std::string kAtTheMetalRack =
    std::string(kArrive) +
    "walk-to StarterBoxAquaMen\naim StarterBoxAquaMen\nwait 0.3\npress PickUpBtn\n"
    "wait 1\nwalk-to MetalRackRow3\naim MetalRackRow3\nwait 0.5\n";

#define SKIP_WITHOUT_GL(shot)                                                       \
    if ((shot).code == 3) GTEST_SKIP() << "no OpenGL context here: " << (shot).log; \
    ASSERT_EQ((shot).code, 0) << (shot).log;                                        \
    ASSERT_TRUE((shot).Loaded());                                              \
    ASSERT_EQ((shot).width, 640);                                                   \
    ASSERT_EQ((shot).height, 360)

TEST(StoreScreenshot, TheBoxInViewShowsItsProductsPictureInItsDetails) {
    Shot shot;
    Capture("arrive", kArrive, 450, shot);
    SKIP_WITHOUT_GL(shot);
    EXPECT_NE(shot.log.find("from the emoji font"), std::string::npos) << shot.log;
    // The details panel along the bottom: its picture sits at its left.
    const int picture = shot.Count(215, 275, 265, 325, Colourful);
    EXPECT_GT(picture, 75) << "the box details show a blank picture";
    // The boxes on the delivery table have the picture on their sides, drawn into the scene.
    EXPECT_GT(shot.Count(200, 170, 440, 220, Colourful), 200) << "the boxes' pictures";
}

TEST(StoreScreenshot, AnEmptyRowAimedAtWithABoxShowsItsGreenOutline) {
    Shot shot;
    Capture("empty-row", kAtTheMetalRack, 900, shot);
    SKIP_WITHOUT_GL(shot);
    const int green =
        shot.Count(100, 75, 540, 300, [](Rgb p) { return p.g > 180 && p.r < 100 && p.b < 100; });
    EXPECT_GT(green, 300) << "no green outline around the empty row the box fits";
}

// With a box of another kind aimed at the rack in a store with no goods, the rack's warning
// and the guide's hint each stand on their own strip, with the scene between them: they do not
// pile up into one block over the rack.
TEST(StoreScreenshot, HintsOverTheRackStandApart) {
    Shot shot;
    Capture("hints", std::string(kArrive) +
                         "walk-to StarterBoxOrangeJuice\naim StarterBoxOrangeJuice\nwait 0.3\npress PickUpBtn\n"
                         "wait 1\nwalk-to MetalRackRow3\naim MetalRackRow3\nwait 3\n",
            1500, shot);
    SKIP_WITHOUT_GL(shot);
    // Rows of the view's middle third mostly of one strip's colour (its words aside).
    auto rowsOf = [&](auto match) {
        std::vector<int> rows;
        for (int y = 0; y < shot.height; ++y)
            if (shot.Count(213, y, 427, y + 1, match) > 214 / 4) rows.push_back(y);
        return rows;
    };
    const std::vector<int> warning = rowsOf([](Rgb p) { return p.r > 110 && p.g < 80 && p.b < 80; });
    const std::vector<int> guide = rowsOf([](Rgb p) { return p.r < 50 && p.g < 55 && p.b < 80 && p.b > p.r + 5; });
    ASSERT_GT(warning.size(), 10u) << "no warning strip over the rack";
    ASSERT_GT(guide.size(), 10u) << "no hint strip";
    // Rows from the top: the guide's strip above, the warning's below, scene rows between.
    EXPECT_GT(warning.front() - guide.back(), 10) << "the hints touch: guide rows " << guide.front() << "-"
                                                  << guide.back() << ", warning rows " << warning.front() << "-"
                                                  << warning.back();
}

TEST(StoreScreenshot, ThePricePanelShowsThePictureAndTheSlidersHandle) {
    Shot shot;
    Capture("price", kAtTheMetalRack + "repeat 12\npress PlaceBtn\nwait 0.2\nend\nwait 1.6\n", 1100, shot);
    SKIP_WITHOUT_GL(shot);
    // The panel's picture at its top right.
    EXPECT_GT(shot.Count(400, 67, 460, 125, Colourful), 125) << "the price panel's picture is blank";
    // The handle: a white disc on the track where the price sits, between green fill and grey.
    const int handle =
        shot.Count(220, 187, 420, 213, [](Rgb p) { return p.r > 235 && p.g > 235 && p.b > 235; });
    EXPECT_GT(handle, 75) << "no slider handle";
    EXPECT_LT(handle, 625) << "the whole track is white";
}

}  // namespace

namespace {

// A rewarded video on the window's local ad network: the ad's own screen covers the store.
TEST(StoreScreenshot, AWatchedVideoCoversTheStoreWithTheAdsScreen) {
    Shot shot;
    Capture("video", std::string(kArrive) + "wait 3\npress AddCashBtn\nwait 0.5\npress WatchAdForCash\nwait 1\n", 600,
            shot);
    SKIP_WITHOUT_GL(shot);
    EXPECT_NE(shot.log.find("[analytics] rewarded_shown"), std::string::npos) << shot.log;
    const int dark = shot.Count(0, 0, 640, 360, [](Rgb p) { return p.r < 40 && p.g < 40 && p.b < 50; });
    EXPECT_GT(dark, 640 * 360 * 8 / 10) << "the store shows through the ad";
    EXPECT_GT(shot.Count(0, 0, 640, 360, [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 200)
        << "no title or countdown on the ad";
}

}  // namespace

namespace {

// A wall texture previewed from the laptop's interior tab: the walls wear the pine boards, where
// the store's own walls are pale cream.
TEST(StoreScreenshot, APreviewedWallTextureCoversTheWalls) {
    Shot shot;
    Capture("interior",
            "set-pref float cash 2000\n" + std::string(kArrive) +
                "walk-to LaptopTable\naim LaptopTable\nwait 0.3\npress LaptopBtn\nwait 0.5\n"
                "press InteriorTabBtn\nwait 0.3\npress InteriorBuyBtn3\nwait 30\n",
            800, shot);
    SKIP_WITHOUT_GL(shot);
    auto wood = [](Rgb p) { return p.r > p.g && p.g > p.b && p.r - p.b > 60 && p.b < 140; };
    // The west wall along the left edge, above the floor and clear of the panels.
    const int boards = shot.Count(0, 110, 60, 200, wood);
    EXPECT_GT(boards, 1500) << "the west wall does not show the boards";
    // The preview's strip: its buy control in the button colour.
    EXPECT_GT(shot.Count(320, 255, 400, 295, [](Rgb p) { return p.r > 230 && p.g > 180 && p.b < 110; }), 1000)
        << "no buy control on the preview";
}

}  // namespace
