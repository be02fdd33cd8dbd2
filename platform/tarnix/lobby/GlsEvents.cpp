/*
 * Clones an event payload, typed by its code, to outlive the notify call.
 */
#include "tarnix/lobby/GlsEvents.h"

namespace Tarnix {

std::shared_ptr<void> copyGlsPayload(int code, const void* data) {
    std::shared_ptr<void> copy;
    if (!data) return copy;
    withGlsPayloadType(code, [&](auto tag) {
        using T = typename decltype(tag)::type;
        // The shared_ptr<void> still destroys it as T.
        copy = std::make_shared<T>(*static_cast<const T*>(data));
    });
    return copy;
}

}  // namespace Tarnix
