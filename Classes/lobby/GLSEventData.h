#pragma once

#include "base/CCRef.h"

// User data of "GLS_EventCuscomName": the lobby event's code and its payload
// (the record of that code, see tarnix/lobby/GlsEvents.h). The payload lives
// only during the dispatch; a listener that needs it later keeps a copy.
class GLSEventData : public cocos2d::Ref {
public:
    // Autoreleased; null when it cannot be made.
    static GLSEventData* create(int code, void* data);
    virtual bool init() { return true; }

    int code;
    void* data;

    ~GLSEventData() override = default;

protected:
    friend struct CreateNodeAccess;
    GLSEventData(int eventCode, void* payload) : code(eventCode), data(payload) {}
};
