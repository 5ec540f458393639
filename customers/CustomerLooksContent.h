#pragma once
// What customers can look like (data/customer_looks.json): the avatars (index 1 is the men's
// model), the body materials, body variants, hairs and shoes they draw from, the extras' colours,
// the kids' builds and shirts, and the pictures of the thought bubbles and emotes. Checked when it
// loads, so a bad edit stops with one message naming the file and the entry.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace customers {

struct LookAvatar {
    std::string model;   // the model's name: "Man", "Woman", ...
    bool newer = false;  // the newer women's model: walks slower, never brings a kid
    float height = 1, build = 1;
};

struct LookClothes {
    platform::Color shirt, trousers;
};

struct LookHair {
    platform::Color color;
    bool isLong = false;
};

struct KidBuild {
    std::string model;
    float height = 0.5f;
};

enum class BubbleShape { Dot, Bar, Ring, Cross, Heart, Note };

struct LookBubble {
    std::string name;
    platform::Color color;
    BubbleShape shape = BubbleShape::Dot;
};

struct CustomerLooksContent {
    static constexpr const char* kFile = "customer_looks.json";
    static constexpr int kMaleAvatar = 1;
    static constexpr float kNewerSpeed = 1.2f;
    // Six thought bubbles, then the angry, love and money emotes, in this order.
    static constexpr const char* kBubbleNames[] = {"Wait1", "Wait2", "Wait3", "Wait4", "Wait5",
                                                   "Wait6", "Angry", "Love",  "Money"};
    static constexpr size_t kWaitBubbles = 6;

    std::vector<LookAvatar> avatars;
    std::vector<LookClothes> materials;
    std::vector<platform::Color> textures;  // skin of each body variant
    std::vector<LookHair> hairs;
    std::vector<platform::Color> shoes;
    platform::Color beard, headphones, sunglasses;
    std::vector<KidBuild> kidBuilds;  // exactly two
    std::vector<platform::Color> kidTextures;
    std::vector<LookBubble> bubbles;

    static std::optional<CustomerLooksContent> Load(const std::filesystem::path& file, std::string* error);
    static std::optional<CustomerLooksContent> Parse(const std::string& text, const std::string& source,
                                                     std::string* error);
    // The content folder's file, read once per folder. A bad file is logged once as an error and
    // customers are dressed from one plain look of each kind instead.
    static const CustomerLooksContent& Current();
    static CustomerLooksContent Plain();
};

}  // namespace customers
