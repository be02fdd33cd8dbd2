/*
 * Defines the contract between an action and whatever runs it. The runner binds a node with
 * startWithTarget(), feeds time through step(), and calls stop() once isDone() is true. An action
 * that overrides none of the defaults here counts as finished at once and has no reverse.
 */
#pragma once

#include "base/CCRef.h"
#include "math/CCGeometry.h"

namespace cocos2d {

class Node;

// Something a node does over time. The action manager calls step() once a
// frame until isDone(); update(t) takes the progress 0..1.
class Action : public Ref {
public:
    static const int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    // A null result means there is no opposite, so callers must check it.
    virtual Action* reverse() const { return nullptr; }
    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt);
    virtual void update(float time);

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setOriginalTarget(Node* target) { originalTarget_ = target; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    unsigned int getFlags() const { return flags_; }
    void setFlags(unsigned int flags) { flags_ = flags; }

protected:
    Action() = default;

    // ActionManager::removeAction() looks the action up by this pointer, while target_ decides
    // whether stop() is called. Neither setter retains the node.
    Node* originalTarget_ = nullptr;
    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
    unsigned int flags_ = 0;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0.0f;
};

} // namespace cocos2d
