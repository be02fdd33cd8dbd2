/*
 * Keeps one hook record for the whole program, built on first use.
 */
#include "speedtest/SpeedtestHooks.h"

SpeedtestHooks& speedtestHooks() {
    static SpeedtestHooks hooks;
    return hooks;
}
