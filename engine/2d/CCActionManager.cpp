/*
 * Keeps one element per target, holding its actions and a paused flag, and steps them in the order
 * in which targets were added. The map gives lookup by node and order_ gives the sequence; both
 * are changed together in addAction() and dropIfEmpty(). Steps and stops may call back into the
 * manager, so loops that can trigger them work on copies and look elements up again afterwards.
 * Elements emptied during update() stay until the outermost walk ends.
 */
#include "2d/CCActionManager.h"

#include <algorithm>

#include "2d/CCAction.h"
#include "2d/CCNode.h"

namespace cocos2d {

struct ActionManager::Element {
    Node* target = nullptr; // retained while the element exists
    Vector<Action*> actions;
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = elements_.find(target);
    return it == elements_.end() ? nullptr : it->second.get();
}

// The paused argument counts only when the target has no element yet; otherwise the existing
// paused state stays. Adding an action that is already in the list does nothing and does not
// restart it.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) {
        auto created = std::make_unique<Element>();
        created->target = target;
        created->paused = paused;
        target->retain();
        element = created.get();
        elements_.emplace(target, std::move(created));
        order_.push_back(target);
    }
    if (element->actions.contains(action)) return;
    element->actions.pushBack(action);
    action->startWithTarget(target);
}

void ActionManager::dropIfEmpty(Node* target) {
    // During a walk, erasing here could free an element or a target still in use, so update()
    // calls this again once it has finished.
    if (updating_) return;
    auto it = elements_.find(target);
    if (it == elements_.end() || !it->second->actions.empty()) return;
    // The element leaves both containers before the release, which may destroy the node. Code run
    // by that destruction then finds no entry for it.
    std::unique_ptr<Element> element = std::move(it->second);
    elements_.erase(it);
    order_.erase(std::remove(order_.begin(), order_.end(), target), order_.end());
    element->target->release();
}

void ActionManager::removeAllActions() {
    // A copy, because each removal may erase from order_.
    std::vector<Node*> order = order_;
    for (Node* target : order) removeAllActionsFromTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    // The copy keeps the actions alive while the list is cleared first, so code reached from
    // stop() already sees the target without them.
    Vector<Action*> actions = element->actions;
    element->actions.clear();
    for (Action* action : actions) {
        if (action->getTarget()) action->stop();
    }
    dropIfEmpty(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getOriginalTarget();
    Element* element = target ? find(target) : nullptr;
    if (!element || !element->actions.contains(action)) return;
    // The list may hold the last reference, and stop() still has to run after the erase.
    action->retain();
    element->actions.eraseObject(action);
    if (action->getTarget()) action->stop();
    action->release();
    dropIfEmpty(target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (Action* action : element->actions) {
        if (action->getTag() == tag) {
            removeAction(action);
            // Must leave at once: removeAction() has just changed the vector being iterated.
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Iterates over a copy since removeAction() edits the original, and a stop() may remove
    // further actions.
    Vector<Action*> actions = element->actions;
    for (Action* action : actions) {
        if (action->getTag() == tag) removeAction(action);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions) {
        if (action->getTag() == tag) return action;
    }
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    return element ? element->actions.size() : 0;
}

// Includes the actions of paused targets.
ssize_t ActionManager::getNumberOfRunningActions() const {
    ssize_t count = 0;
    for (const auto& pair : elements_) count += pair.second->actions.size();
    return count;
}

bool ActionManager::hasUnpausedActions() const {
    // An element can be empty for a while during update(), so the paused flag alone is not enough.
    for (const auto& pair : elements_) {
        if (!pair.second->paused && !pair.second->actions.empty()) return true;
    }
    return false;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

// Returns only the targets this call paused. With A running and B already paused, the result is A,
// so resumeTargets() later leaves B paused.
Vector<Node*> ActionManager::pauseAllRunningActions() {
    Vector<Node*> paused;
    for (Node* target : order_) {
        Element* element = find(target);
        // No null check is needed, as every node in order_ has an element.
        if (!element->paused) {
            element->paused = true;
            paused.pushBack(target);
        }
    }
    return paused;
}

void ActionManager::resumeTargets(const Vector<Node*>& targets) {
    for (Node* target : targets) resumeTarget(target);
}

void ActionManager::update(float dt) {
    // The walk's lists are kept across frames (a frame of running actions
    // allocates nothing); a step that runs a frame itself walks lists of its own.
    const bool nested = updating_;
    updating_ = true;
    std::vector<Node*> ownOrder;
    std::vector<Action*> ownActions;
    std::vector<Node*>& order = nested ? ownOrder : orderWalk_;
    std::vector<Action*>& actions = nested ? ownActions : actionWalk_;
    // The walk uses a snapshot, so a target added during this frame gets its first step in the
    // next one.
    order.assign(order_.begin(), order_.end());
    for (Node* target : order) {
        Element* element = find(target);
        if (!element || element->paused) continue;
        // Each action is held through its step.
        actions.assign(element->actions.begin(), element->actions.end());
        for (Action* action : actions) action->retain();
        for (Action* action : actions) {
            // The previous step may have removed actions or paused the target. Pausing ends the
            // target's walk at once; an action removed earlier in the frame is skipped.
            element = find(target);
            if (!element || element->paused) break;
            if (!element->actions.contains(action)) continue;
            action->step(dt);
            element = find(target);
            if (!element) break;
            if (action->isDone() && element->actions.contains(action)) {
                // Erased before stop(), so a callback from there no longer finds the action. The
                // reference taken above keeps it valid.
                element->actions.eraseObject(action);
                action->stop();
            }
        }
        for (Action* action : actions) action->release();
        actions.clear();
    }
    // A nested call restores true, leaving the dropping of empty elements to the outermost one.
    updating_ = nested;
    if (nested) return;
    for (Node* target : order) dropIfEmpty(target);
    order.clear();
}

} // namespace cocos2d
