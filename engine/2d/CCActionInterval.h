/*
 * Declares the actions that run over time, in two groups. Containers (Sequence, Spawn, Repeat,
 * RepeatForever) hold other actions and pass starting, stopping and time on to them; the rest
 * change one property of a node. A container is itself a finite-time action, so containers can be
 * nested. State kept from a run sits in the action object, so one object cannot serve two nodes at
 * the same time; clone() gives each node its own.
 */
#pragma once

#include <cstdarg>
#include <vector>

#include "2d/CCAction.h"
#include "base/CCVector.h"
#include "base/ccTypes.h"

namespace cocos2d {

// An action with a duration. Subclasses override update(t); step(dt) adds
// the frame time and calls update with the progress clamped to 0..1.
class ActionInterval : public FiniteTimeAction {
public:
    float getElapsed() const { return elapsed_; }
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }
    bool initWithDuration(float duration);

protected:
    float elapsed_ = 0.0f;
    bool firstTick_ = true;
    bool done_ = false;
};

// The manager holds and steps only the Sequence, never its children. That is why
// startWithTarget(), stop() and update() are all overridden: a child learns of these events only
// through its container.
class Sequence : public ActionInterval {
public:
    // The list ends with nullptr.
    static Sequence* create(FiniteTimeAction* action1, ...);
    // The caller that ran va_start keeps the duty to run va_end, and must not read further from
    // args after this call.
    static Sequence* createWithVariableList(FiniteTimeAction* action1, va_list args);
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    bool init(const Vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override;

private:
    // Children are FiniteTimeAction, so instant and timed actions can be mixed. The Vector holds a
    // reference to each child for the container's lifetime.
    Vector<FiniteTimeAction*> actions_;
    std::vector<float> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

class Spawn : public ActionInterval {
public:
    // A variadic call carries no count, so this list also needs a closing nullptr.
    static Spawn* create(FiniteTimeAction* action1, ...);
    static Spawn* createWithVariableList(FiniteTimeAction* action1, va_list args);
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    bool init(const Vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override;
    FiniteTimeAction* getInnerAction() const { return inner_; }
    // Declared because inner_ is a raw pointer, which holds no reference by itself; the containers
    // that keep children in a Vector need no destructor for this.
    ~Repeat() override;

private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned int times_ = 0;
    unsigned int completed_ = 0;
};

// Takes an ActionInterval, not any finite-time action, since endless repetition of something
// without a length has no pace.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Overrides step() where the other containers override update(): with no end there is no
    // progress from 0 to 1 to hand on, only frame time.
    void step(float dt) override;
    // The manager drops an action when this turns true, so a RepeatForever runs until it is
    // removed explicitly.
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_; }
    ~RepeatForever() override;

private:
    ActionInterval* inner_ = nullptr;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    // Nothing to change on the node; the elapsed time counted by the base step() is what makes the
    // delay end.
    void update(float) override {}
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& deltaPosition);
    // Hides the one-argument ActionInterval::initWithDuration() for callers that use a MoveBy.
    bool initWithDuration(float duration, const Vec2& deltaPosition);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

// Shares MoveBy's update() and differs in how it starts: the distance to end_ depends on where the
// node stands at that moment, so it cannot be known at creation.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

// Declares no reverse(), so it yields nullptr: an end value alone does not say where to go back
// to. RotateTo and FadeTo behave the same way.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1, deltaX_ = 0, deltaY_ = 0;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    bool initWithDuration(float duration, float angle);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float destination_ = 0, start_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngle);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float delta_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Opacity is a byte, 0 to 255. Arithmetic on the two fields happens in int, so to_ - from_ for
    // a fade from 200 to 50 is -150 and does not wrap.
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    // Returns FadeTo because a covariant return type must be a complete class, and FadeOut is only
    // declared further down.
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

} // namespace cocos2d
