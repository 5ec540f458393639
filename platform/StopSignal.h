#pragma once
// A stop asked by the system (SIGTERM) or the terminal (SIGINT, Ctrl-C) ends the game the way
// its own quit does: the loops see a quit request at the next frame, everything is saved and
// the store closed, and the process exits with 128 + the signal's number. A second signal while
// that runs stops the process at once.
namespace platform {

class StopSignal {
public:
    // Catches SIGTERM and SIGINT for the rest of the process.
    static void Install();
    // The signal that asked for a stop, or 0.
    static int Received();
};

}  // namespace platform
