#pragma once
// The laptop shop's expansion tab and the tab buttons of the shop's expansion, decoration and
// interior, built into the shop window, with the manager that sells the steps beside them.
namespace startup {
struct SceneContext;
}

namespace day {

class ExpansionTabBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace day
