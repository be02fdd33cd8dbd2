/*
 * Turns a slot or a running distance into a point on the board's ring, and builds the dart and the
 * actions that move it. A dart stores its track distance, and the two moving actions change that
 * number through setTrackDistance, which also places the node. Each of them reads the start
 * distance in startWithTarget, so an action queued after another goes on from where that one
 * ended. The shake works on a plain node's position instead and leaves track distances alone.
 */
#include "ninja/NinjaStoreDailyLuckyDart.h"

#include <cstdlib>
#include <new>

#include "2d/CCParticleSystem.h"
#include "core/CreateNode.h"
#include "ninja/NinjaStoreBombLayout.h"
#include "renderer/CCTextureCache.h"
#include "ui/AnyImageView.h"

using cocos2d::Vec2;

namespace ninja_store {

// The slots are 189 apart along the top and bottom and 165 apart down the sides. Slot 7 gives 945
// + 2 * 165 = 1275, slot 8 starts the bottom edge at 1440, and slot 15 gives 2385 + 2 * 165 =
// 2715, one side step short of the 2880 lap.
float getTrackDistance(int slot) {
    if (slot < 0) return static_cast<float>(slot) * 252;
    if (slot < 6) return static_cast<float>(slot) * 189;
    if (slot < 8) return kTrackWidth + static_cast<float>(slot - 5) * 165;
    if (slot <= 13) return kTrackWidth + kTrackHeight + static_cast<float>(slot - 8) * 189;
    return 2 * kTrackWidth + kTrackHeight + static_cast<float>(slot - 13) * 165;
}

// Top, right, bottom and left edge in turn. The bounds 945, 1440 and 2385 are the corners, and
// must change together with kTrackWidth and kTrackHeight. Distance 1275 lies on the right edge at
// (1197, 467); the launch distance -252 falls into the first branch and gives (0, 797).
Vec2 getTrackPosition(float distance) {
    while (distance >= kLapLength) distance -= kLapLength;
    if (distance < 945) return Vec2(distance + 252, 797);
    if (distance < 1440) return Vec2(1197, 1440 - distance + 302);
    if (distance < 2385) return Vec2(2385 - distance + 252, 302);
    return Vec2(252, distance - 2385 + 302);
}

}  // namespace ninja_store

namespace {

// Shared factory of the three actions. It sets the duration alone, so each create fills in its own
// fields afterwards.
template <class Action>
Action* made(float duration) {
    return createNodeWith<Action>([duration](Action* action) { return action->initWithDuration(duration); });
}

cocos2d::ParticleSystem* sparkTrail() {
    cocos2d::ParticleSystemQuad* system = cocos2d::ParticleSystemQuad::createWithTotalParticles(25);
    if (!system) return nullptr;
    system->setTexture(cocos2d::TextureCache::getInstance()->addImage("image/ninja_store_particle.png"));
    system->setDuration(cocos2d::ParticleSystem::DURATION_INFINITY);
    // The radius setters below belong to this mode, so it has to be chosen before them.
    system->setEmitterMode(cocos2d::ParticleSystem::Mode::RADIUS);
    system->setStartRadius(50);
    system->setStartRadiusVar(0);
    system->setEndRadius(160);
    system->setEndRadiusVar(5);
    system->setRotatePerSecond(0);
    system->setLife(0.5f);
    system->setLifeVar(0.25f);
    system->setAngle(0);
    system->setAngleVar(360);
    system->setStartSize(80);
    system->setStartSizeVar(50);
    system->setEndSize(80);
    system->setEndSizeVar(20);
    system->setStartColor(cocos2d::Color4F(1, 1, 1, 1));
    system->setStartColorVar(cocos2d::Color4F(1, 1, 1, 1));
    system->setEndColor(cocos2d::Color4F(1, 1, 1, 0.2f));
    system->setEndColorVar(cocos2d::Color4F(1, 1, 1, 0.2f));
    system->setStartSpin(0);
    system->setStartSpinVar(360);
    system->setEndSpin(-1);
    system->setEndSpinVar(0);
    // At 20 a second and at most 0.75 s of life, about 15 sparks live at once, within the 25
    // allotted.
    system->setEmissionRate(20);
    system->setBlendAdditive(true);
    return system;
}

}  // namespace

NinjaStoreDailyLuckyDart::NinjaStoreDailyLuckyDart(int slot, const ptc::turntable_entity& turntable)
    : trackDistance(ninja_store::getTrackDistance(slot)), turntable(turntable) {
    // Null stands for a dart still running; the layout puts its stopped mark here when the dart
    // comes to rest.
    setUserData(nullptr);
}

NinjaStoreDailyLuckyDart* NinjaStoreDailyLuckyDart::create(int slot, const ptc::turntable_entity& turntable) {
    return createNode<NinjaStoreDailyLuckyDart>(slot, turntable);
}

bool NinjaStoreDailyLuckyDart::init() {
    if (!Layout::init()) return false;
    // The tiny box has its middle at (1, 1). With the dart anchored at its middle, the picture,
    // bomb and sparks all centre on the track point.
    setContentSize(cocos2d::Size(2, 2));
    const Vec2 centre(1, 1);
    AnyImageView* picture = AnyImageView::create(false);
    picture->loadImage(turntable.dart(), nullptr, true);
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->setPosition(centre);
    picture->setScale(0.45f);
    addChild(picture, 0, kPicture);
    if (NinjaStoreBombLayout* bomb = NinjaStoreBombLayout::create()) {
        bomb->setAnchorPoint(Vec2(0.5f, 0.5f));
        bomb->setPosition(centre);
        addChild(bomb, 0, kBomb);
    }
    if (cocos2d::ParticleSystem* trail = sparkTrail()) {
        trail->setAnchorPoint(Vec2(0.5f, 0.5f));
        trail->setPosition(centre);
        addChild(trail);
    }
    return true;
}

void NinjaStoreDailyLuckyDart::setTrackDistance(float distance) {
    // The distance is kept unwrapped and grows lap after lap; the position alone wraps. Whoever
    // compares it with a slot's distance must take off whole laps first.
    trackDistance = distance;
    setPosition(ninja_store::getTrackPosition(distance));
}

NinjaStoreDailyLuckyDartMoveBy* NinjaStoreDailyLuckyDartMoveBy::create(float duration, int delta) {
    NinjaStoreDailyLuckyDartMoveBy* action = made<NinjaStoreDailyLuckyDartMoveBy>(duration);
    if (action) action->delta = delta;
    return action;
}

NinjaStoreDailyLuckyDartMoveBy* NinjaStoreDailyLuckyDartMoveBy::clone() const { return create(getDuration(), delta); }

void NinjaStoreDailyLuckyDartMoveBy::startWithTarget(cocos2d::Node* target) {
    ActionInterval::startWithTarget(target);
    // Under RepeatForever this runs again at each repeat, so every round starts from the distance
    // already reached instead of jumping back.
    startDistance = static_cast<NinjaStoreDailyLuckyDart*>(target)->getTrackDistance();
}

// `t` is the elapsed share of the duration, 0 to 1: with a delta of 1440, t = 0.25 puts the dart
// 360 units past its start.
void NinjaStoreDailyLuckyDartMoveBy::update(float t) {
    auto* dart = static_cast<NinjaStoreDailyLuckyDart*>(getTarget());
    if (dart) dart->setTrackDistance(startDistance + static_cast<float>(delta) * t);
}

NinjaStoreDailyLuckyDartBrakeMoveBy* NinjaStoreDailyLuckyDartBrakeMoveBy::create() {
    return made<NinjaStoreDailyLuckyDartBrakeMoveBy>(ninja_store::kBrakeTime);
}

NinjaStoreDailyLuckyDartBrakeMoveBy* NinjaStoreDailyLuckyDartBrakeMoveBy::clone() const { return create(); }

void NinjaStoreDailyLuckyDartBrakeMoveBy::startWithTarget(cocos2d::Node* target) {
    ActionInterval::startWithTarget(target);
    startDistance = static_cast<NinjaStoreDailyLuckyDart*>(target)->getTrackDistance();
}

// Distance under uniform braking, v * s - a * s * s / 2. Halfway in time, at 7.2 s, the dart has
// covered 10368 - 2592 = 7776 units, three quarters of the way.
void NinjaStoreDailyLuckyDartBrakeMoveBy::update(float t) {
    auto* dart = static_cast<NinjaStoreDailyLuckyDart*>(getTarget());
    if (!dart) return;
    const float seconds = ninja_store::kBrakeTime * t;
    dart->setTrackDistance(startDistance + (ninja_store::kDartSpeed * seconds -
                                            ninja_store::kBrakeDeceleration * seconds * seconds * 0.5f));
}

NinjaStoreDailyLuckyDartShake* NinjaStoreDailyLuckyDartShake::create(int amplitude, int rotationAmplitude) {
    NinjaStoreDailyLuckyDartShake* action = made<NinjaStoreDailyLuckyDartShake>(0.5f);
    if (action) {
        action->amplitude = amplitude;
        action->rotationAmplitude = rotationAmplitude;
    }
    return action;
}

NinjaStoreDailyLuckyDartShake* NinjaStoreDailyLuckyDartShake::clone() const {
    return create(amplitude, rotationAmplitude);
}

void NinjaStoreDailyLuckyDartShake::startWithTarget(cocos2d::Node* target) {
    ActionInterval::startWithTarget(target);
    // Each jitter is added to this fixed point, so the offsets don't add up and the node can't
    // drift away.
    origin = target->getPosition();
}

void NinjaStoreDailyLuckyDartShake::update(float) {
    cocos2d::Node* target = getTarget();
    // An amplitude of 0 would make the remainder below divide by zero.
    if (!target || amplitude < 1 || rotationAmplitude < 1) return;
    // Integer jitter in [-a, a - 1].
    const int dx = std::rand() % (2 * amplitude) - amplitude;
    const int dy = std::rand() % (2 * amplitude) - amplitude;
    const int dr = std::rand() % (2 * rotationAmplitude) - rotationAmplitude;
    target->setPosition(origin + Vec2(static_cast<float>(dx), static_cast<float>(dy)));
    target->setRotation(static_cast<float>(dr));
}
