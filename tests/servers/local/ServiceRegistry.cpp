#include "ServiceRegistry.h"

#include <algorithm>
#include <cstring>

namespace localservice {

namespace {

// A function-local list: the handler files' initialisers may run before any
// global of this file is constructed.
std::vector<HandlerSet>& sets() {
    static std::vector<HandlerSet> list;
    return list;
}

} // namespace

int addHandlerSet(const char* subsystem, Installer install) {
    sets().push_back({subsystem, install});
    return static_cast<int>(sets().size());
}

std::vector<HandlerSet> handlerSets() {
    std::vector<HandlerSet> out = sets();
    std::stable_sort(out.begin(), out.end(), [](const HandlerSet& a, const HandlerSet& b) {
        return std::strcmp(a.subsystem, b.subsystem) < 0;
    });
    return out;
}

} // namespace localservice
