#pragma once

#include <functional>
#include <string>
#include <typeinfo>

#include "2d/CCNode.h"
#include "math/Vec2.h"

namespace cocos2d {
class Image;
class Node;
} // namespace cocos2d

// Six floats of a node's rectangle in world (design) coordinates, y upwards.
struct WorldFrame {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    float centerX = 0;
    float centerY = 0;
};

// Scene-graph functions of the shared Utils group: walks, world geometry,
// the grey look, capture into an image, and the writable work folders. UI
// thread only.
class NodeUtils {
public:
    // Depth-first over a retained copy of the children, a parent before its
    // children when `recursive`. An empty function throws
    // std::bad_function_call at the first child.
    static void forEachChild(cocos2d::Node* node, const std::function<void(cocos2d::Node*)>& f, bool recursive);
    // The last match in depth-first order, or null.
    static cocos2d::Node* findChildByName(cocos2d::Node* root, const std::string& name);
    // The root itself does not count.
    static bool isDescendant(const cocos2d::Node* root, const cocos2d::Node* node);
    // Runs `task` at the node's next scheduler turn, once however often it
    // is asked for until then: a page that answers a burst of events with
    // work over every partner does it once per turn of the UI thread, not
    // once per event. Goes with the node.
    static void onceNextTurn(cocos2d::Node* node, const std::string& key, const std::function<void()>& task);
    // The node's own class, without its namespace ("DialogWaiting"), as the
    // log names pages and dialogs.
    static std::string className(const cocos2d::Node* node);
    // The nearest ancestor (the node itself does not count) whose dynamic
    // type is exactly T, not a subclass of it; null when there is none.
    template <typename T>
    static T* findParentOfType(cocos2d::Node* node) {
        for (cocos2d::Node* up = node ? node->getParent() : nullptr; up; up = up->getParent()) {
            if (typeid(*up) == typeid(T)) return static_cast<T*>(up);
        }
        return nullptr;
    }

    // The world position of the node's bottom-left corner: the anchor's world
    // position less the unscaled anchor offset.
    static cocos2d::Vec2 getWorldOrigin(cocos2d::Node* node);
    // Corner as above, size of the (scaled) bounding box.
    static WorldFrame getWorldFrame(cocos2d::Node* node);

    // Greyscale shader (NTSC luma) on a sprite, or on the inner sprite of an
    // image view drawn nine-sliced; other nodes are left alone.
    static void setGray(cocos2d::Node* node);

    // Draws the node off screen at the design size and hands `done` an image
    // of the node's frame (one point narrower and lower, as the dialog shade
    // has always used it), top row first unless `keepOrientation`. The image
    // lives only during the call; it may be null when nothing can be read.
    using CaptureDone = std::function<void(cocos2d::Image* image)>;
    static void captureNode(cocos2d::Node* node, bool keepOrientation, const CaptureDone& done);

    static std::string getTempPath();
    static std::string getVoicePath();
};
