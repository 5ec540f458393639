#pragma once
// The language window: the current language, the arrows to the next and previous, OK.
namespace startup {
struct SceneContext;
}

namespace core {

class LanguagePanelBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace core
