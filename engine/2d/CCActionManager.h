#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/CCRef.h"
#include "base/CCVector.h"

namespace cocos2d {

class Action;
class Node;

// Steps the running actions of every target once a frame. A target with
// actions is retained until its last action ends or is removed.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;
    ssize_t getNumberOfRunningActions() const;
    // Whether a step of the manager would move anything: an action of a
    // target that is not paused.
    bool hasUnpausedActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;
    Vector<Node*> pauseAllRunningActions();
    void resumeTargets(const Vector<Node*>& targets);

    void update(float dt);

private:
    struct Element;
    Element* find(const Node* target) const;
    void dropIfEmpty(Node* target);

    std::vector<Node*> order_;
    std::unordered_map<const Node*, std::unique_ptr<Element>> elements_;
    bool updating_ = false;
    std::vector<Node*> orderWalk_;
    std::vector<Action*> actionWalk_;
};

} // namespace cocos2d
