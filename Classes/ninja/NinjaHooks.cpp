/*
 * Keeps one shared set of hooks, built on the first call.
 */
#include "ninja/NinjaHooks.h"

NinjaHooks& ninjaHooks() {
    static NinjaHooks hooks;
    return hooks;
}
