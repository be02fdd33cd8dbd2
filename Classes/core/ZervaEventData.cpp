#include "core/ZervaEventData.h"

#include <new>

ZervaEventData* ZervaEventData::create(std::string key, intptr_t value) {
    auto* data = new (std::nothrow) ZervaEventData(std::move(key), value);
    if (data && data->init()) {
        data->autorelease();
        return data;
    }
    delete data;
    return nullptr;
}
