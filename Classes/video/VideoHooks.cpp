/*
 * Keeps the one VideoHooks that all callers share and fill.
 */
#include "video/VideoHooks.h"

VideoHooks& videoHooks() {
    static VideoHooks hooks;
    return hooks;
}
