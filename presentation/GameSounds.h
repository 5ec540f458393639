#pragma once
// The game's sound effects, music and ambience, made from short recipes when the game starts:
// the project ships no recorded audio. Each clip carries the name the game's code plays it by.
#include <string>
#include <vector>

namespace platform {
class AudioSystem;
}

namespace presentation {

class GameSounds {
public:
    // Adds every clip the audio system does not have yet.
    static void AddTo(platform::AudioSystem& audio);
    static const std::vector<std::string>& Names();
};

}  // namespace presentation
