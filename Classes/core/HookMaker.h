// Calling a maker hook: a lower subsystem's std::function that a higher one
// fills at launch to make a page or dialog the lower one may not include.
#pragma once

#include <functional>
#include <utility>

// What the maker makes, or null while the hook is empty (its owner was not
// registered), so the caller simply goes without it.
template <class R, class... Params, class... Args>
R madeBy(const std::function<R(Params...)>& maker, Args&&... args) {
    return maker ? maker(std::forward<Args>(args)...) : nullptr;
}
