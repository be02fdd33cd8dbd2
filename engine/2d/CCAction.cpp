/*
 * Runs changes on nodes, either spread over time or done at once. An action is started on a
 * target, driven by step(), and stopped; ActionInterval::step() turns the elapsed time into a
 * progress from 0 to 1 and gives it to the virtual update(). Sequence, Spawn and Repeat share that
 * progress out by calling update() on their children directly, while RepeatForever steps its
 * child. A null target_ marks a stopped action, and the containers compare target_ between
 * children because a child's callback may stop the whole run. An action that has been started
 * keeps run state, so each node needs its own clone.
 */
#include "2d/CCAction.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCNode.h"

namespace cocos2d {

namespace {
// Gives the reference from new to the autorelease pool, so a created action must be retained, by a
// container for instance, to outlive the pool's next drain.
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}
} // namespace

// stop() clears only target_; originalTarget_ still names the node afterwards.
void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
}

void Action::stop() { target_ = nullptr; }
void Action::step(float) {}
void Action::update(float) {}

// ----- ActionInterval -----------------------------------------------------------

bool ActionInterval::initWithDuration(float duration) {
    duration_ = duration;
    elapsed_ = 0;
    firstTick_ = true;
    done_ = false;
    return true;
}

// Only step() sets done_ to true here, so a child that a container drives through update() does
// not report its end this way; the containers keep their own count.
bool ActionInterval::isDone() const { return done_; }

// Clears the progress of an earlier run, which lets Repeat and RepeatForever start the same object
// again for each round.
void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
    done_ = false;
}

void ActionInterval::step(float dt) {
    firstTick_ = false;
    elapsed_ += dt;
    // With a duration of 2, an elapsed time of 0.5 gives 0.25. A duration of zero gives 1 at once,
    // so such an action ends on its first step. elapsed_ itself is not clamped, as RepeatForever
    // needs the excess.
    float progress = duration_ > FLT_EPSILON ? std::max(0.0f, std::min(1.0f, elapsed_ / duration_)) : 1.0f;
    // Frame times are float sums; treat a hair short of the end as the end.
    if (elapsed_ + 1e-5f >= duration_) progress = 1.0f;
    update(progress);
    done_ = progress >= 1.0f;
}

// ----- Sequence -----------------------------------------------------------------

Sequence* Sequence::create(FiniteTimeAction* action1, ...) {
    va_list args;
    va_start(args, action1);
    Sequence* sequence = createWithVariableList(action1, args);
    va_end(args);
    return sequence;
}

// The argument list must end with a null pointer. The first null ends it, so a null action in the
// middle drops all that follow.
Sequence* Sequence::createWithVariableList(FiniteTimeAction* action1, va_list args) {
    Vector<FiniteTimeAction*> actions;
    for (FiniteTimeAction* action = action1; action; action = va_arg(args, FiniteTimeAction*)) {
        actions.pushBack(action);
    }
    return create(actions);
}

// An empty list makes init() fail, and the caller gets null.
Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    auto* sequence = new (std::nothrow) Sequence();
    if (sequence && sequence->init(actions)) return autoreleased(sequence);
    delete sequence;
    return nullptr;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    Vector<FiniteTimeAction*> actions;
    actions.pushBack(one);
    actions.pushBack(two);
    return create(actions);
}

// Records when each part begins: durations 1, 0 and 2 give starts 0, 1, 1 and a total of 3.
bool Sequence::init(const Vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return false;
    actions_ = actions;
    starts_.clear();
    float total = 0;
    for (FiniteTimeAction* action : actions_) {
        starts_.push_back(total);
        total += action->getDuration();
    }
    return ActionInterval::initWithDuration(total);
}

// The parts are cloned too, since they hold run state such as start positions; sharing them would
// let two running sequences disturb each other.
Sequence* Sequence::clone() const {
    Vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions_) copies.pushBack(action->clone());
    return create(copies);
}

// Plays the reversed parts from last to first. One part without a reverse makes the whole result
// null.
Sequence* Sequence::reverse() const {
    Vector<FiniteTimeAction*> copies;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* reversed = (*it)->reverse();
        if (!reversed) return nullptr;
        copies.pushBack(reversed);
    }
    return create(copies);
}

// No part is started here. update() starts each one when its turn comes, so that a MoveTo, for
// example, reads the position the earlier parts have left.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the current part can be running: update() has stopped the earlier ones, and the later
    // ones have not started.
    if (currentStarted_ && current_ < static_cast<size_t>(actions_.size())) actions_.at(current_)->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Reaching the end of the time is not enough; every part must have been run through as well.
bool Sequence::isDone() const { return done_ && current_ >= static_cast<size_t>(actions_.size()); }

void Sequence::update(float t) {
    // Run every part whose start has been reached; finish the ones passed.
    float now = t * duration_;
    // Remembered so that the loop ends once a part's callback has stopped this sequence, which
    // clears target_.
    Node* target = target_;
    const size_t count = static_cast<size_t>(actions_.size());
    // One long frame may pass several parts. With durations 1, 0 and 2 and now at 1.5, the first
    // is finished, the second is started and finished, and the third gets (1.5 - 1) / 2 = 0.25.
    while (current_ < count && target_ == target) {
        FiniteTimeAction* action = actions_.at(current_);
        float start = starts_[current_];
        // At full progress the start time no longer matters, so rounding cannot leave a last part
        // out.
        if (now + 1e-6f < start && t < 1.0f) break;
        if (!currentStarted_) {
            action->startWithTarget(target);
            currentStarted_ = true;
        }
        float d = action->getDuration();
        if (t >= 1.0f || now + 1e-6f >= start + d) {
            // A part that is passed gets a full 1 before it stops, so it lands on its end value
            // however long the frame was.
            action->update(1.0f);
            action->stop();
            currentStarted_ = false;
            ++current_;
            continue;
        }
        action->update(d > 0 ? (now - start) / d : 1.0f);
        break;
    }
}

// ----- Spawn --------------------------------------------------------------------

Spawn* Spawn::create(FiniteTimeAction* action1, ...) {
    va_list args;
    va_start(args, action1);
    Spawn* spawn = createWithVariableList(action1, args);
    va_end(args);
    return spawn;
}

// Ends at the first null, like the list of a Sequence.
Spawn* Spawn::createWithVariableList(FiniteTimeAction* action1, va_list args) {
    Vector<FiniteTimeAction*> actions;
    for (FiniteTimeAction* action = action1; action; action = va_arg(args, FiniteTimeAction*)) {
        actions.pushBack(action);
    }
    return create(actions);
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) {
    auto* spawn = new (std::nothrow) Spawn();
    if (spawn && spawn->init(actions)) return autoreleased(spawn);
    delete spawn;
    return nullptr;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    Vector<FiniteTimeAction*> actions;
    actions.pushBack(one);
    actions.pushBack(two);
    return create(actions);
}

// Lasts as long as its longest child; shorter ones finish early and are marked in finished_.
bool Spawn::init(const Vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return false;
    actions_ = actions;
    float longest = 0;
    for (FiniteTimeAction* action : actions_) longest = std::max(longest, action->getDuration());
    return ActionInterval::initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    Vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions_) copies.pushBack(action->clone());
    return create(copies);
}

// The order is kept, as the children run side by side; a single child without a reverse gives
// null.
Spawn* Spawn::reverse() const {
    Vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions_) {
        FiniteTimeAction* reversed = action->reverse();
        if (!reversed) return nullptr;
        copies.pushBack(reversed);
    }
    return create(copies);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(static_cast<size_t>(actions_.size()), false);
    for (FiniteTimeAction* action : actions_) action->startWithTarget(target);
}

void Spawn::stop() {
    // Children that ended earlier were stopped by update(). Marking all of them finished
    // afterwards keeps a second stop() from reaching them again.
    for (size_t i = 0; i < finished_.size(); ++i) {
        if (!finished_[i]) actions_.at(i)->stop();
    }
    finished_.assign(finished_.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    // Turns the shared progress back into seconds, as each child has its own length. With children
    // of 1 and 4 seconds, t = 0.5 means 2 seconds: the first has ended and the second gets 0.5.
    float now = t * duration_;
    Node* target = target_;
    for (size_t i = 0; i < finished_.size() && target_ == target; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_.at(i);
        float d = action->getDuration();
        if (t >= 1.0f || now + 1e-6f >= d) {
            // Marked before the update, so that a stop() coming from inside this child's update
            // passes over it; the child is stopped just below.
            finished_[i] = true;
            action->update(1.0f);
            action->stop();
        } else {
            action->update(d > 0 ? now / d : 1.0f);
        }
    }
}

// ----- Repeat -------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* repeat = new (std::nothrow) Repeat();
    if (repeat && repeat->initWithAction(action, times)) return autoreleased(repeat);
    delete repeat;
    return nullptr;
}

Repeat::~Repeat() { CC_SAFE_RELEASE(inner_); }

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action || times == 0) return false;
    // Retained before the old one is released, so passing the action already held does not destroy
    // it.
    action->retain();
    CC_SAFE_RELEASE(inner_);
    inner_ = action;
    times_ = times;
    // The total covers every round: 0.5 seconds four times lasts 2.
    return ActionInterval::initWithDuration(action->getDuration() * times);
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* reversed = inner_->reverse();
    return reversed ? create(reversed, times_) : nullptr;
}

// Starts the first round; update() starts the others.
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round update() has already stopped the inner action.
    if (completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

// Counts finished rounds instead of using done_, so a run cut short is not taken for a complete
// one.
bool Repeat::isDone() const { return completed_ >= times_; }

void Repeat::update(float t) {
    float d = inner_->getDuration();
    // The whole part is the number of rounds due, the fraction the progress in the current one: t
    // = 0.6 over 4 rounds gives 2.4, so two are complete and the third is at 0.4. An inner action
    // of no length waits for t = 1, then runs all its rounds.
    float rounds = d > 0 ? t * times_ : (t >= 1.0f ? static_cast<float>(times_) : 0.0f);
    Node* target = target_;
    while (completed_ < times_ && (rounds + 1e-6f >= completed_ + 1 || t >= 1.0f) && target_ == target) {
        inner_->update(1.0f);
        inner_->stop();
        ++completed_;
        // A new start makes the inner action read the node again, so a MoveBy goes on from where
        // the last round ended. The last round is not followed by one.
        if (completed_ < times_) inner_->startWithTarget(target);
    }
    if (completed_ < times_ && target_ == target) {
        float local = rounds - static_cast<float>(completed_);
        inner_->update(std::max(0.0f, std::min(1.0f, local)));
    }
}

// ----- RepeatForever --------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new (std::nothrow) RepeatForever();
    if (repeat && repeat->initWithAction(action)) return autoreleased(repeat);
    delete repeat;
    return nullptr;
}

RepeatForever::~RepeatForever() { CC_SAFE_RELEASE(inner_); }

// No duration is set, as step() asks only the inner action whether a round is over.
bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    CC_SAFE_RELEASE(inner_);
    inner_ = action;
    return true;
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* reversed = inner_->reverse();
    return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Replaces the base step. The inner action is stepped, not updated, so that its own elapsed time
// and done state mark the end of a round.
void RepeatForever::step(float dt) {
    Node* target = target_;
    inner_->step(dt);
    // Carry the time past the end into the next round; a round of no length
    // runs once per frame.
    int guard = 0;
    // Catches up at most 64 rounds in a frame and drops the remaining time, so a very short round
    // cannot hold up the frame after a long pause.
    while (inner_->isDone() && target_ == target && guard++ < 64) {
        // Must be read before the restart, which sets the elapsed time back to zero. For rounds of
        // 0.5 and a frame of 1.2, over is 0.7 and then 0.2, so the third round begins at 0.2.
        float over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target);
        if (inner_->getDuration() <= FLT_EPSILON || over <= 1e-6f) break;
        inner_->step(over);
    }
}

// ----- DelayTime ------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* delay = new (std::nothrow) DelayTime();
    delay->initWithDuration(duration);
    return autoreleased(delay);
}

DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

// ----- MoveBy / MoveTo ------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* move = new (std::nothrow) MoveBy();
    move->initWithDuration(duration, delta);
    return autoreleased(move);
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    return true;
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ is the position this action last knew; update() compares the node with it to
    // notice moves made by others.
    previous_ = start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Moves made by others meanwhile are kept, so two moves add up.
    Vec2 current = target_->getPosition();
    // Example on x with a delta of 100 from 0: at t = 0.5 the node is put at 50, and something
    // else shifts it to 60. At t = 0.6 start_ becomes 10 and the node goes to 70.
    start_ += current - previous_;
    Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* move = new (std::nothrow) MoveTo();
    move->initWithDuration(duration, position);
    return autoreleased(move);
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    end_ = position;
    return true;
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The distance is known only now, from where the node stands; MoveBy::update() then does the
    // moving. A shift by others during the run is kept here too, so the node ends beside end_ by
    // that much.
    delta_ = end_ - target->getPosition();
}

// ----- ScaleTo / ScaleBy ----------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* scale = new (std::nothrow) ScaleTo();
    scale->initWithDuration(duration, sx, sy);
    return autoreleased(scale);
}

bool ScaleTo::initWithDuration(float duration, float sx, float sy) {
    ActionInterval::initWithDuration(duration);
    endX_ = sx;
    endY_ = sy;
    return true;
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

// Reads the scale at the start of each run, so the same action works from any starting scale.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* scale = new (std::nothrow) ScaleBy();
    scale->initWithDuration(duration, sx, sy);
    return autoreleased(scale);
}

ScaleBy* ScaleBy::clone() const { return create(duration_, endX_, endY_); }
// In a ScaleBy endX_ and endY_ hold factors, not final scales, so the reverse uses their
// reciprocals: 2 becomes 0.5. The factors must not be zero.
ScaleBy* ScaleBy::reverse() const { return create(duration_, 1.0f / endX_, 1.0f / endY_); }

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The base start has read the current scale; its deltas are replaced to treat the end values
    // as factors. From 0.5 with a factor of 2 the delta is 0.5, and the node ends at 1.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

// ----- RotateTo / RotateBy --------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle) {
    auto* rotate = new (std::nothrow) RotateTo();
    rotate->initWithDuration(duration, angle);
    return autoreleased(rotate);
}

bool RotateTo::initWithDuration(float duration, float angle) {
    ActionInterval::initWithDuration(duration);
    destination_ = angle;
    return true;
}

RotateTo* RotateTo::clone() const { return create(duration_, destination_); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The short way round.
    start_ = std::fmod(target->getRotation(), 360.0f);
    // From 350 to 10 the difference is -340, which becomes 20: the node turns forward to 370, the
    // same direction as 10.
    diff_ = destination_ - start_;
    if (diff_ > 180.0f) diff_ -= 360.0f;
    if (diff_ < -180.0f) diff_ += 360.0f;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float delta) {
    auto* rotate = new (std::nothrow) RotateBy();
    rotate->initWithDuration(duration, delta);
    return autoreleased(rotate);
}

bool RotateBy::initWithDuration(float duration, float delta) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    return true;
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is not reduced to one turn, so a delta of 720 makes two full turns.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// ----- fades ----------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* fade = new (std::nothrow) FadeTo();
    fade->initWithDuration(duration, opacity);
    return autoreleased(fade);
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    to_ = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // Worked out in float, because a fade downwards has a negative difference, and rounded to the
    // nearest step: halfway from 255 to 0 is 127.5, set as 128.
    float value = from_ + (static_cast<float>(to_) - from_) * t;
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

// The fade begins at the node's current opacity, not at 0, so a node that is already opaque shows
// no change.
FadeIn* FadeIn::create(float duration) {
    auto* fade = new (std::nothrow) FadeIn();
    fade->initWithDuration(duration, 255);
    return autoreleased(fade);
}

FadeIn* FadeIn::clone() const { return create(duration_); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    auto* fade = new (std::nothrow) FadeOut();
    fade->initWithDuration(duration, 0);
    return autoreleased(fade);
}

FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// ----- instants -------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    // Set before the update, which may run a callback that lets go of this action; nothing of it
    // is touched afterwards.
    done_ = true;
    update(1.0f);
}

void ActionInstant::update(float) { done_ = true; }

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
    // Set here as well as in step(), because containers call update() directly.
    done_ = true;
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
    done_ = true;
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
void ToggleVisibility::update(float) {
    done_ = true;
    if (target_) target_->setVisible(!target_->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return create(); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* remove = new RemoveSelf();
    remove->cleanup_ = cleanup;
    return autoreleased(remove);
}
void RemoveSelf::update(float) {
    // Set before the removal, since removing the node with cleanup stops its actions, this one
    // among them.
    done_ = true;
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

Place* Place::create(const Vec2& position) {
    auto* place = new Place();
    place->position_ = position;
    return autoreleased(place);
}
void Place::update(float) {
    done_ = true;
    if (target_) target_->setPosition(position_);
}
Place* Place::clone() const { return create(position_); }

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* call = new CallFunc();
    call->function_ = function;
    return autoreleased(call);
}

// The lambda holds target as a bare pointer and does not retain it, so target must live until the
// last call.
CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    return create([target, selector]() { (target->*selector)(); });
}

void CallFunc::execute() {
    if (function_) {
        auto function = function_; // the call may remove this action
        function();
    }
}

void CallFunc::update(float) {
    // An action that has fired and been stopped does not fire again; startWithTarget() clears
    // done_ and arms it for another round.
    if (done_ && target_ == nullptr) return;
    done_ = true;
    // The function may drop the last other reference to this action, for instance by removing its
    // node, so the action holds itself until the call returns.
    retain();
    execute();
    release();
}

// Copies the function object; pointers it has captured still refer to the same objects.
CallFunc* CallFunc::clone() const { return create(function_); }

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    auto* call = new CallFuncN();
    call->functionN_ = function;
    return autoreleased(call);
}

// Only the call itself differs from CallFunc: it passes the target on. The function is copied
// first for the same reason as there.
void CallFuncN::execute() {
    if (functionN_) {
        auto function = functionN_;
        function(target_);
    }
}

CallFuncN* CallFuncN::clone() const { return create(functionN_); }

} // namespace cocos2d
