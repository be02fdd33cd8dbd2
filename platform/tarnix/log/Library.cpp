/*
 * Holds one process-wide atomic flag; calls aren't counted, so a single Fini clears it however
 * often Init ran.
 */
#include "tarnix/log/Library.h"

#include <atomic>

namespace Tarnix {

namespace {
std::atomic<bool> initialized{false};
}

void Init() { initialized = true; }

void Fini() { initialized = false; }

bool IsInitialized() { return initialized; }

const char* TarnixVersion() { return "Tarnix 1.0.0 (desktop)"; }

} // namespace Tarnix
