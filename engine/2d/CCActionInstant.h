/*
 * Declares actions that take effect in a single update instead of over time. They share one
 * completion flag in the base class, and each concrete class supplies its effect in update().
 * Because they are still finite-time actions, they can stand beside timed ones inside a Sequence
 * or Spawn.
 */
#pragma once

#include <functional>

#include "2d/CCAction.h"

namespace cocos2d {

// Happens at once: the first step completes it.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float time) override;

protected:
    // isDone() reports this flag alone, so duration_ plays no part in ending an instant action.
    bool done_ = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float time) override;
    Show* clone() const override;
    // Typed as the common base, because Hide is not yet declared here and the opposite need not be
    // a Show.
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float time) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
};

// Has no reverse() of its own, so it returns the base's nullptr.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float time) override;
    ToggleVisibility* clone() const override;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool isNeedCleanUp = true);
    void update(float time) override;
    RemoveSelf* clone() const override;

private:
    bool cleanup_ = true;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float time) override;
    Place* clone() const override;

private:
    Vec2 position_;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    // Virtual so that CallFuncN can substitute a callback that takes a node.
    virtual void execute();
    void update(float time) override;
    CallFunc* clone() const override;

protected:
    std::function<void()> function_;
};

class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);
    void execute() override;
    CallFuncN* clone() const override;

private:
    std::function<void(Node*)> functionN_;
};

} // namespace cocos2d
