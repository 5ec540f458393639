#pragma once
// The customers' part of a state dump's world: every customer alive with its phase, its list,
// what it carries and its place at the checkout, and the sizes of the three lists the game
// finds customers by.
namespace customers {

class CustomerReport {
public:
    // Adds the "customers" and "customerLists" sections (once per run of the program).
    static void Register();
};

}  // namespace customers
