/*
 * Makes the event data through createNode and words the warning for a payload read as the wrong
 * type.
 */
#include "core/ZervaEventData.h"

#include <glog/logging.h>

#include <new>

#include "core/CreateNode.h"

ZervaEventData* ZervaEventData::create(std::string key, intptr_t value) {
    return createNode<ZervaEventData>(std::move(key), value);
}

void ZervaEventData::logWrongPayload(const char* wanted) const {
    // payloadType is null for data made by plain create().
    LOG(WARNING) << "ZervaEventData " << key << " carries " << (payloadType ? payloadType->name() : "no payload")
                 << ", not " << wanted << ": ignored";
}
