// Reaches what no caller can: a connected glue without a connection object,
// the connection description of the user on screen, and whether the glue's
// end has closed the gate of its tasks.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "lobby/GLS.h"

class GLSTestAccess {
public:
    static void connectWithoutObject(GLS& gls) {
        std::lock_guard<std::mutex> guard(gls.lock);
        gls.connection.reset();
        gls.connected = true;
    }
    static Tarnix::GlsConnect::Description description() { return GLS::currentDescription(); }
    // Asks the gate itself, which outlives the glue: callable from any
    // thread while the glue is being destroyed.
    static std::function<bool()> tasksGateClosed(GLS& gls) {
        return [gate = gls.taskGate] {
            std::lock_guard<std::mutex> in(gate->mutex);
            return gate->closed;
        };
    }
};
