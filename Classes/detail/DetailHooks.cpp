/*
 * Keeps the one shared DetailHooks object, built on first use.
 */
#include "detail/DetailHooks.h"

DetailHooks& detailHooks() {
    static DetailHooks hooks;
    return hooks;
}
