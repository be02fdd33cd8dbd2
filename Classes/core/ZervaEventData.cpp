#include "core/ZervaEventData.h"

#include <glog/logging.h>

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

void ZervaEventData::logWrongPayload(const char* wanted) const {
    LOG(WARNING) << "ZervaEventData " << key << " carries " << (payloadType ? payloadType->name() : "no payload")
                 << ", not " << wanted << ": ignored";
}
