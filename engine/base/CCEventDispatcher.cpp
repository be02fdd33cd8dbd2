/*
 * Registers listeners and delivers events to them in a fixed order: negative priorities, then
 * listeners bound to nodes from front to back, then positive priorities. listeners_ files them by
 * id and registration number and owns one reference to each, while byNode_ finds them by node. A
 * dispatch walks a snapshot of the list, so handlers may add or remove listeners; each one is
 * tested again just before its call, and the release of removed ones waits until the outermost
 * dispatch ends. Touch events take a path of their own, first to the one-by-one listeners and
 * then, with the touches left over, to the all-at-once ones.
 */
#include "base/CCEventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "2d/CCNode.h"
#include "base/CCTouch.h"

namespace cocos2d {

namespace {
// The view points into a static id or into the event's own name, so it must not be kept longer
// than the event. Touch events do not come this way: dispatchEvent() branches off before.
std::string_view idForEvent(Event* event) {
    switch (event->getType()) {
    case Event::Type::CUSTOM: return static_cast<EventCustom*>(event)->getEventName();
    case Event::Type::KEYBOARD: return EventListenerKeyboard::LISTENER_ID;
    case Event::Type::MOUSE: return EventListenerMouse::LISTENER_ID;
    case Event::Type::GAME_CONTROLLER: return EventListenerController::LISTENER_ID;
    case Event::Type::FOCUS: return EventListenerFocus::LISTENER_ID;
    default: return std::string_view();
    }
}

std::string idForType(EventListener::Type type) {
    switch (type) {
    case EventListener::Type::TOUCH_ONE_BY_ONE: return EventListenerTouchOneByOne::LISTENER_ID;
    case EventListener::Type::TOUCH_ALL_AT_ONCE: return EventListenerTouchAllAtOnce::LISTENER_ID;
    case EventListener::Type::KEYBOARD: return EventListenerKeyboard::LISTENER_ID;
    case EventListener::Type::MOUSE: return EventListenerMouse::LISTENER_ID;
    case EventListener::Type::GAME_CONTROLLER: return EventListenerController::LISTENER_ID;
    case EventListener::Type::FOCUS: return EventListenerFocus::LISTENER_ID;
    // Custom listeners end here, as their id is the event name and does not follow from the type;
    // removeCustomEventListeners() removes those.
    default: return std::string();
    }
}

// Visit order: children below the node (negative z), the node, the rest.
// Only the listeners' nodes are placed, not the whole tree: a node's key
// holds, from the root down, each ancestor's place among its parent's
// children (the parent itself standing before its first child of z 0 or
// more) and last its own place among its children. Keys compare as the
// visit meets the nodes, and an event costs the families on the listeners'
// way to the root rather than every node of the scene.
class VisitOrder {
public:
    // Keys and places are cached and not refreshed, so an object serves for one sort, during which
    // the tree must not change.
    explicit VisitOrder(Node* root) : root_(root) {}

    // Empty for a node outside the tree under the root.
    const std::vector<int>& keyOf(Node* node) {
        auto known = keys_.find(node);
        if (known != keys_.end()) return known->second;
        // References into an unordered_map survive later insertions. The sort relies on this when
        // it holds the key of one node while asking for another.
        std::vector<int>& key = keys_[node];
        if (!root_) return key;
        path_.clear();
        for (Node* at = node; at; at = at->getParent()) {
            path_.push_back(at);
            if (at == root_) break;
        }
        // The walk ran out of parents without meeting the root, so the node is outside the tree
        // and its empty key stays cached.
        if (path_.back() != root_) return key;
        key.reserve(path_.size());
        // path_ runs from the node up to the root, so it is read backwards. Take a root whose only
        // child A has z 0, and A's only child B with z -1. The root stands at 0 and A at 1; B
        // stands at 0 and A itself at 1 among its children. A gets {1, 1} and B gets {1, 0, 0},
        // which is smaller: B is visited first and lies behind A.
        for (size_t i = path_.size() - 1; i > 0; --i) key.push_back(placeAmongSiblings(path_[i - 1], path_[i]));
        key.push_back(placeBeforeOwnChildren(node));
        return key;
    }

private:
    void placeChildren(Node* parent) {
        // insert() reports false for a parent already seen, so a family is sorted and numbered
        // once however many listeners lie below it.
        if (!placedParents_.insert(parent).second) return;
        // The places follow the order of the list, so it has to be sorted before it is numbered.
        parent->sortAllChildren();
        const auto& children = parent->getChildren();
        int place = 0;
        int own = -1;
        for (Node* child : children) {
            // The parent takes its number just before the first child of z 0 or more. Children
            // with z -2, 0 and 3 get places 0, 2 and 3, and the parent gets 1.
            if (own < 0 && child->getLocalZOrder() >= 0) own = place++;
            places_[child] = place++;
        }
        // With no such child the parent comes after all its children, or at 0 when it has none.
        ownPlaces_[parent] = own < 0 ? place : own;
    }
    int placeAmongSiblings(Node* child, Node* parent) {
        placeChildren(parent);
        return places_[child];
    }
    int placeBeforeOwnChildren(Node* node) {
        placeChildren(node);
        return ownPlaces_[node];
    }

    Node* root_;
    std::unordered_map<const Node*, std::vector<int>> keys_;
    std::unordered_set<const Node*> placedParents_;
    std::unordered_map<const Node*, int> places_;
    std::unordered_map<const Node*, int> ownPlaces_;
    std::vector<Node*> path_;
};
} // namespace

std::vector<EventListener*> EventDispatcher::copyOf(const Registered& listeners) {
    std::vector<EventListener*> copy;
    copy.reserve(listeners.size());
    for (const auto& [order, listener] : listeners) copy.push_back(listener);
    return copy;
}

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    for (auto& pair : listeners_) {
        for (auto& [order, listener] : pair.second) {
            // Someone else may still hold the listener; with the flag cleared it can be registered
            // again.
            listener->setRegistered(false);
            listener->release();
        }
    }
    // These have already left listeners_, so the loop above did not release them.
    for (EventListener* listener : toRelease_) listener->release();
}

// Node, priority and paused state must be set before this call, as the node decides whether the
// listener also enters byNode_.
void EventDispatcher::addListener(EventListener* listener) {
    listener->setRegistered(true);
    // The number is the listener's key in its list, and removal finds it by this number. The
    // counter only goes up, so a removed listener's key is not given to another.
    listener->setRegistrationOrder(++registrationCounter_);
    listener->retain();
    listeners_[listener->getListenerID()].emplace(listener->getRegistrationOrder(), listener);
    if (Node* node = listener->getAssociatedNode()) byNode_[node].push_back(listener);
}

std::vector<EventListener*> EventDispatcher::listenersOf(const Node* target) const {
    auto it = byNode_.find(target);
    return it == byNode_.end() ? std::vector<EventListener*>() : it->second;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener can be registered once at a time; for a second node, add a clone.
    if (!listener || !node || listener->isRegistered()) return;
    listener->setAssociatedNode(node);
    listener->setFixedPriority(0);
    // A listener added to a node that is not yet running stays silent until
    // resumeEventListenersForTarget() reaches the node.
    listener->setPaused(!node->isRunning());
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener || listener->isRegistered()) return;
    if (fixedPriority == 0) fixedPriority = 1; // 0 belongs to scene-graph listeners
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setPaused(false);
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    // Priority 1 places it behind the listeners bound to nodes.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    auto it = listeners_.find(listener->getListenerID());
    if (it == listeners_.end()) return;
    auto& list = it->second;
    auto found = list.find(listener->getRegistrationOrder());
    // The number may date from an earlier registration, so the entry must also hold this very
    // listener.
    if (found == list.end() || found->second != listener) return;
    // The list may become empty, but its id entry stays. dispatchCustomEvent() borrows the name
    // stored there, and removeAllEventListeners() loops over the entries while removing.
    list.erase(found);
    if (Node* node = listener->getAssociatedNode()) {
        auto owned = byNode_.find(node);
        if (owned != byNode_.end()) {
            auto& mine = owned->second;
            mine.erase(std::remove(mine.begin(), mine.end(), listener), mine.end());
            if (mine.empty()) byNode_.erase(owned);
        }
    }
    // Also takes effect in a running dispatch: its snapshot still holds the pointer, and isLive()
    // now rejects it.
    listener->setRegistered(false);
    listener->setAssociatedNode(nullptr);
    // A snapshot may still point to the listener, or its own callback may be running at this
    // moment, so its memory has to last until the outermost dispatch is done.
    if (dispatchDepth_ > 0) {
        toRelease_.push_back(listener);
    } else {
        listener->release();
    }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type listenerType) {
    std::string id = idForType(listenerType);
    if (id.empty()) return;
    auto it = listeners_.find(id);
    if (it == listeners_.end()) return;
    // Loops over a copy, since removing erases from the list being read.
    for (EventListener* listener : copyOf(it->second)) removeEventListener(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    // A copy: each removal changes the node's own list.
    for (EventListener* listener : listenersOf(target)) removeEventListener(listener);
    if (recursive) {
        for (Node* child : target->getChildren()) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& customEventName) {
    auto it = listeners_.find(customEventName);
    if (it == listeners_.end()) return;
    for (EventListener* listener : copyOf(it->second)) removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& pair : listeners_) {
        for (EventListener* listener : copyOf(pair.second)) removeEventListener(listener);
    }
}

// Reaches only listeners bound to a node; those with fixed priority are not in byNode_ and keep
// running. The state is a flag, not a count, so one resume undoes several pauses.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    auto it = byNode_.find(target);
    if (it != byNode_.end()) {
        for (EventListener* listener : it->second) listener->setPaused(true);
    }
    if (recursive) {
        for (Node* child : target->getChildren()) pauseEventListenersForTarget(child, true);
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    auto it = byNode_.find(target);
    if (it != byNode_.end()) {
        for (EventListener* listener : it->second) listener->setPaused(false);
    }
    if (recursive) {
        for (Node* child : target->getChildren()) resumeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    // Listeners bound to nodes keep priority 0, as their order comes from the tree.
    if (!listener || !listener->isRegistered() || listener->getAssociatedNode()) return;
    // Counts from the next dispatch on; a running one keeps the order it has already built.
    listener->setFixedPriority(fixedPriority == 0 ? 1 : fixedPriority);
}

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerID) const {
    return getListenerCount(listenerID) > 0;
}

// Paused and disabled listeners count too.
size_t EventDispatcher::getListenerCount(const EventListener::ListenerID& listenerID) const {
    auto it = listeners_.find(listenerID);
    return it == listeners_.end() ? 0 : it->second.size();
}

// Asked right before each call, because an earlier handler may have removed, disabled or paused
// the listener, or stopped its node, since the snapshot was taken.
bool EventDispatcher::isLive(EventListener* listener) {
    if (!listener->isRegistered() || !listener->isEnabled() || listener->isPaused()) return false;
    Node* node = listener->getAssociatedNode();
    return !node || node->isRunning();
}

// The order is worked out anew for each dispatch, so changes of z order, parent or priority need
// no notice. Priorities 5, -1 and 1 plus one listener on a node come out as -1, the node's, 1, 5.
std::vector<EventListener*> EventDispatcher::orderedListeners(std::string_view id) {
    std::vector<EventListener*> result;
    auto it = listeners_.find(id);
    if (it == listeners_.end()) return result;
    std::vector<EventListener*> below, graph, above;
    for (const auto& [order, listener] : it->second) {
        if (listener->getAssociatedNode()) {
            graph.push_back(listener);
        } else if (listener->getFixedPriority() < 0) {
            below.push_back(listener);
        } else {
            above.push_back(listener);
        }
    }
    auto byPriority = [](EventListener* a, EventListener* b) { return a->getFixedPriority() < b->getFixedPriority(); };
    // Stable, so listeners of equal priority keep the sequence they had in the list.
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);
    // One listener needs no comparing, which saves the walk through the tree.
    if (graph.size() > 1) {
        // Front-most first; nodes outside the tree behind everything.
        VisitOrder order(sceneGraphRoot_);
        // Computes the keys up front, so that the comparison below only looks them up and does not
        // sort children in the middle of a sort.
        for (EventListener* listener : graph) order.keyOf(listener->getAssociatedNode());
        std::stable_sort(graph.begin(), graph.end(), [&order](EventListener* a, EventListener* b) {
            const std::vector<int>& ka = order.keyOf(a->getAssociatedNode());
            const std::vector<int>& kb = order.keyOf(b->getAssociatedNode());
            // A node outside the tree goes before nothing, and two such nodes count as equal,
            // which keeps the comparison consistent.
            if (ka.empty()) return false;
            // The larger key is visited later and so lies in front: {1, 1} goes before {1, 0, 0}.
            return kb.empty() || kb < ka;
        });
    }
    result.reserve(below.size() + graph.size() + above.size());
    result.insert(result.end(), below.begin(), below.end());
    result.insert(result.end(), graph.begin(), graph.end());
    result.insert(result.end(), above.begin(), above.end());
    return result;
}

void EventDispatcher::dispatchToListeners(const std::vector<EventListener*>& listeners, Event* event,
                                          const std::function<bool(EventListener*)>& onEvent) {
    for (EventListener* listener : listeners) {
        if (!isLive(listener)) continue;
        event->setCurrentTarget(listener->getAssociatedNode());
        // True from onEvent ends the walk for the listeners that follow.
        if (onEvent(listener)) break;
    }
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!isEnabled_ || !event) return;
    // Keeps the event alive even if a handler drops the last outside reference; the matching
    // release() comes last because it may delete the event.
    event->retain();
    // A handler may dispatch again, so this counts the levels.
    ++dispatchDepth_;
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
    } else {
        std::vector<EventListener*> listeners = orderedListeners(idForEvent(event));
        dispatchToListeners(listeners, event, [event](EventListener* listener) {
            listener->invoke(event);
            return event->isStopped();
        });
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0 && !toRelease_.empty()) {
        std::vector<EventListener*> batch;
        // Emptied before releasing: a release may run destructors that start another dispatch, and
        // that one must not find the same listeners and release them twice.
        batch.swap(toRelease_);
        for (EventListener* listener : batch) listener->release();
    }
    event->release();
}

void EventDispatcher::dispatchCustomEvent(std::string_view eventName, void* optionalUserData) {
    if (!isEnabled_) return;
    auto it = listeners_.find(eventName);
    // An id whose listeners have all been removed keeps its entry, so the list has to be tested as
    // well.
    if (it == listeners_.end() || it->second.empty()) return;
    // The stored name stays: entries of the map are never erased.
    EventCustom event(it->first, EventCustom::Borrowed{});
    event.retain(); // lives on the stack; the extra reference keeps release() from deleting it
    event.setUserData(optionalUserData);
    // The call returns after the last handler has run, so the event and the user data need to live
    // only until then; a handler must not keep the event.
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    std::vector<EventListener*> oneByOne = orderedListeners(EventListenerTouchOneByOne::LISTENER_ID);
    std::vector<EventListener*> allAtOnce = orderedListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    // Holds the touches not swallowed so far; these go on to the all-at-once listeners.
    std::vector<Touch*> remaining = event->getTouches();
    const EventTouch::EventCode code = event->getEventCode();

    if (!oneByOne.empty()) {
        // A second copy to loop over, since swallowed touches are erased from remaining on the
        // way.
        std::vector<Touch*> touches = remaining;
        for (Touch* touch : touches) {
            bool swallowed = false;
            for (EventListener* base : oneByOne) {
                if (!isLive(base)) continue;
                auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
                event->setCurrentTarget(listener->getAssociatedNode());
                bool claimed = false;
                auto& held = listener->claimedTouches;
                if (code == EventTouch::EventCode::BEGAN) {
                    // Returning true claims the touch. Only listeners that claimed it here get its
                    // moves and its end.
                    if (listener->onTouchBegan && listener->onTouchBegan(touch, event)) {
                        claimed = true;
                        // onTouchBegan may have removed its own listener; a claim noted then would
                        // outlast the registration.
                        if (listener->isRegistered()) held.push_back(touch);
                    }
                } else {
                    auto found = std::find(held.begin(), held.end(), touch);
                    if (found != held.end()) {
                        claimed = true;
                        // Dropped before the callback runs, because the iterator could be out of
                        // date afterwards. A move keeps the claim for the next phase.
                        if (code != EventTouch::EventCode::MOVED) held.erase(found);
                        switch (code) {
                        case EventTouch::EventCode::MOVED:
                            if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
                            break;
                        case EventTouch::EventCode::ENDED:
                            if (listener->onTouchEnded) listener->onTouchEnded(touch, event);
                            break;
                        case EventTouch::EventCode::CANCELLED:
                            if (listener->onTouchCancelled) listener->onTouchCancelled(touch, event);
                            break;
                        default:
                            break;
                        }
                    }
                }
                if (event->isStopped()) break;
                // Swallowing needs a claim: a listener set to swallow that refused the touch lets
                // it pass to the next one.
                if (claimed && listener->isSwallowTouches()) {
                    swallowed = true;
                    break;
                }
            }
            // With touches a and b, where a is swallowed, the all-at-once listeners get only b.
            if (swallowed) remaining.erase(std::find(remaining.begin(), remaining.end(), touch));
            if (event->isStopped()) break;
        }
        // A finished touch is forgotten by every listener, also by one that was
        // paused meanwhile: its address may come back for a later touch.
        if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
            // Goes through the registered list rather than the snapshot, which may hold listeners
            // removed since and lacks those added meanwhile. It runs after a stop too, when some
            // touches were not offered to anyone.
            auto it = listeners_.find(EventListenerTouchOneByOne::LISTENER_ID);
            if (it != listeners_.end()) {
                for (const auto& [order, base] : it->second) {
                    auto& held = static_cast<EventListenerTouchOneByOne*>(base)->claimedTouches;
                    for (Touch* touch : touches) held.erase(std::remove(held.begin(), held.end(), touch), held.end());
                }
            }
        }
    }

    if (!allAtOnce.empty() && !remaining.empty() && !event->isStopped()) {
        // The remaining touches go out together in one call per listener. Capturing the local list
        // by reference works because the calls finish before this method returns.
        dispatchToListeners(allAtOnce, event, [event, &remaining, code](EventListener* base) {
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
            switch (code) {
            case EventTouch::EventCode::BEGAN:
                if (listener->onTouchesBegan) listener->onTouchesBegan(remaining, event);
                break;
            case EventTouch::EventCode::MOVED:
                if (listener->onTouchesMoved) listener->onTouchesMoved(remaining, event);
                break;
            case EventTouch::EventCode::ENDED:
                if (listener->onTouchesEnded) listener->onTouchesEnded(remaining, event);
                break;
            case EventTouch::EventCode::CANCELLED:
                if (listener->onTouchesCancelled) listener->onTouchesCancelled(remaining, event);
                break;
            }
            return event->isStopped();
        });
    }
}

} // namespace cocos2d
