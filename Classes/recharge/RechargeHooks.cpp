/*
 * Keeps one process-wide set of hooks, created empty on first use.
 */
#include "recharge/RechargeHooks.h"

RechargeHooks& rechargeHooks() {
    static RechargeHooks hooks;
    return hooks;
}
