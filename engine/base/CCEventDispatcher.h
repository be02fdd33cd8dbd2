#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/CCEvent.h"
#include "base/CCEventListener.h"
#include "base/CCRef.h"

namespace cocos2d {

class Node;

// Synchronous dispatch. For each event the listeners of its kind are called
// in this order: fixed priorities below 0 (ascending), scene-graph listeners
// (front-most node first, only while their node runs), fixed priorities above
// 0. A listener may add or remove listeners, itself included, while an event
// is being dispatched; additions take part from the next event on.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority 0 is reserved for scene-graph listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type listenerType);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& customEventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    void setPriority(EventListener* listener, int fixedPriority);
    void setEnabled(bool isEnabled) { isEnabled_ = isEnabled; }
    bool isEnabled() const { return isEnabled_; }

    void dispatchEvent(Event* event);
    // Nothing is made (and nothing copied) for a name without listeners,
    // which is what the director's per-frame events mostly are.
    void dispatchCustomEvent(std::string_view eventName, void* optionalUserData = nullptr);

    bool hasEventListener(const EventListener::ListenerID& listenerID) const;
    // Number of registered listeners of that kind (custom: the event name).
    size_t getListenerCount(const EventListener::ListenerID& listenerID) const;

    // Scene-graph order is computed from this root (the director's scene);
    // nodes outside it count as behind everything.
    void setSceneGraphRoot(Node* root) { sceneGraphRoot_ = root; }

private:
    void addListener(EventListener* listener);
    std::vector<EventListener*> orderedListeners(std::string_view id);
    void dispatchTouchEvent(EventTouch* event);
    void dispatchToListeners(const std::vector<EventListener*>& listeners, Event* event,
                             const std::function<bool(EventListener*)>& onEvent);
    static bool isLive(EventListener* listener);
    std::vector<EventListener*> listenersOf(const Node* target) const;

    // A kind's listeners by their registration order: dispatch meets them
    // in the order they came, and one goes without a search of the others.
    using Registered = std::map<unsigned long long, EventListener*>;
    // What removals walk: they change the kind's listeners as they go.
    static std::vector<EventListener*> copyOf(const Registered& listeners);

    // Ordered by name so that a name is found without being copied.
    std::map<std::string, Registered, std::less<>> listeners_;
    // The scene-graph listeners again by their node: a node entering or
    // leaving the scene touches its own listeners only, so a list of n rows
    // is built in n steps rather than n times every listener.
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
    Node* sceneGraphRoot_ = nullptr;
    bool isEnabled_ = true;
    int dispatchDepth_ = 0;
    unsigned long long registrationCounter_ = 0;
    std::vector<EventListener*> toRelease_; // removed during a dispatch, released after it
};

} // namespace cocos2d
