#include "engine/platform/StopSignals.h"

#include <csignal>

namespace dh {

namespace {

volatile std::sig_atomic_t caught = 0;

void OnStopSignal(int signal) {
    caught = signal;
    // A second one ends the program at once, should the first go unanswered.
    std::signal(signal, SIG_DFL);
}

} // namespace

void CatchStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

bool StopRequested() {
    return caught != 0;
}

int StopSignal() {
    return caught;
}

} // namespace dh
