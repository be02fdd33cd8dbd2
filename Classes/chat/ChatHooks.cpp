/*
 * Holds the one table of hooks, built on the first call.
 */
#include "chat/ChatHooks.h"

ChatHooks& chatHooks() {
    static ChatHooks hooks;
    return hooks;
}
