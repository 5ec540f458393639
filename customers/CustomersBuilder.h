#pragma once
// The customers' part of the game scene, from the store layout: the customer template, the
// shop's trigger volumes (the entrance carries the stock summary), the checkout places, and the
// queue manager with its street walks and its pool of customers.
namespace startup {
struct SceneContext;
}

namespace customers {

class CustomersBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace customers
