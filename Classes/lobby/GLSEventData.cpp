#include "lobby/GLSEventData.h"

#include <new>

GLSEventData* GLSEventData::create(int code, void* data) {
    auto* event = new (std::nothrow) GLSEventData(code, data);
    if (event && event->init()) {
        event->autorelease();
        return event;
    }
    delete event;
    return nullptr;
}
