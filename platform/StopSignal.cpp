#include "platform/StopSignal.h"

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t gReceived = 0;

extern "C" void OnStopSignal(int signal) {
    gReceived = signal;
}

}  // namespace

void StopSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // The handler goes after the first signal: a second one ends the process as before.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int StopSignal::Received() {
    return gReceived;
}

}  // namespace platform
