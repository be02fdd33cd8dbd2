// Placeholder: the idle tip.
#include "game/NoOperatorTips.h"

#include <new>

NoOperatorTips* NoOperatorTips::create() {
    auto* tips = new (std::nothrow) NoOperatorTips();
    if (tips && tips->init()) {
        tips->autorelease();
        return tips;
    }
    delete tips;
    return nullptr;
}
