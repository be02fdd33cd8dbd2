/*
 * Holds the one shared ProfileHooks, made at the first call.
 */
#include "profile/ProfileHooks.h"

ProfileHooks& profileHooks() {
    static ProfileHooks hooks;
    return hooks;
}
