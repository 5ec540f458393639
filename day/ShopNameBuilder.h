#pragma once
// The store's name: the naming panel (an entry field and its Save) and the sign's words it
// types onto, from the store the store's builder made.
namespace startup {
struct SceneContext;
}

namespace day {

class ShopNameBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace day
