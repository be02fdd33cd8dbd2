/*
 * Builds the autoreleased event object through createNode, passing code and payload pointer.
 */
#include "lobby/GLSEventData.h"

#include <new>

#include "core/CreateNode.h"

GLSEventData* GLSEventData::create(int code, void* data) {
    return createNode<GLSEventData>(code, data);
}
