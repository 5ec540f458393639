// Benchmarks of the engine layer; figures are recorded in the README.
