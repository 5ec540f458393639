#pragma once
// The settings window: look sensitivity, graphics quality, vibration, shadows, volumes, language.
namespace startup {
struct SceneContext;
}

namespace core {

class SettingsPanelBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace core
