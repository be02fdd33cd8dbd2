/*
 * Plays a short chain of actions on three pictures that init() creates hidden and stores under
 * their tags. play() starts the first pulse, which starts the second after two of its three steps;
 * the end of the second calls burst(), which adds the particles. With steps of 0.21 seconds the
 * second pulse begins at 0.42, the burst at 1.05, and phase 1 is reported at about 1.25. The chain
 * lives in the nodes' actions, so removing the layout with cleanup ends it and later phases are
 * not reported.
 */
#include "ninja/NinjaStoreBombLayout.h"

#include <new>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCParticleSystem.h"
#include "core/CreateNode.h"
#include "renderer/CCTextureCache.h"
#include "ui/UIImageView.h"

using cocos2d::Vec2;

namespace {

// The middle of the 2 by 2 layout, so the pictures and particles spread around the point where the
// owner places it.
const Vec2 kCentre(1, 1);
constexpr float kStep = 0.21f;

cocos2d::FiniteTimeAction* scaleAndFade(float duration, float scale, int opacity) {
    return cocos2d::Spawn::create(cocos2d::ScaleTo::create(duration, scale),
                                  cocos2d::FadeTo::create(duration, static_cast<uint8_t>(opacity)), nullptr);
}

cocos2d::ParticleSystem* emitter() {
    cocos2d::ParticleSystemQuad* system = cocos2d::ParticleSystemQuad::createWithTotalParticles(1500);
    if (!system) return nullptr;
    system->setTexture(cocos2d::TextureCache::getInstance()->addImage("image/ninja_store_something.png"));
    system->setDuration(cocos2d::ParticleSystem::DURATION_INFINITY);
    // The mode has to be set before the radius values, whose setters assert that the system is in
    // radius mode.
    system->setEmitterMode(cocos2d::ParticleSystem::Mode::RADIUS);
    system->setStartRadius(50);
    // Particles travel from radius 50 to about 500 within their life, straight outward because the
    // rotation is 0. The angle's variance of 360 spreads them in all directions.
    system->setStartRadiusVar(0);
    system->setEndRadius(500);
    system->setEndRadiusVar(5);
    system->setRotatePerSecond(0);
    system->setAngle(0);
    system->setAngleVar(360);
    system->setLife(0.5f);
    system->setLifeVar(0.25f);
    system->setStartSize(80);
    system->setStartSizeVar(50);
    system->setEndSize(80);
    system->setEndSizeVar(20);
    system->setStartColor(cocos2d::Color4F(1, 1, 1, 1));
    system->setStartColorVar(cocos2d::Color4F(0, 0, 0, 0));
    system->setEndColor(cocos2d::Color4F(1, 1, 1, 0.2f));
    system->setEndColorVar(cocos2d::Color4F(0, 0, 0, 0));
    system->setStartSpin(0);
    system->setStartSpinVar(360);
    system->setEndSpin(-1);
    system->setEndSpinVar(0);
    // At 100 a second and lives of up to 0.75 seconds, about 75 particles at most are alive
    // together, far below the 1500 allotted.
    system->setEmissionRate(100);
    system->setBlendAdditive(true);
    system->setAnchorPoint(Vec2(0.5f, 0.5f));
    system->setPosition(kCentre);
    return system;
}

}  // namespace

NinjaStoreBombLayout* NinjaStoreBombLayout::create() {
    return createNode<NinjaStoreBombLayout>();
}

bool NinjaStoreBombLayout::init() {
    if (!Layout::init()) return false;
    setContentSize(cocos2d::Size(2, 2));
    const char* files[] = {"image/ninja_store_jiqi.png", "image/ninja_store_jiqi.png", "image/ninja_store_bomb.webp"};
    for (int tag = kFirstPulse; tag <= kBurst; ++tag) {
        // The tags start at 1 and the array at 0. Both pulses use the same picture.
        auto* image = cocos2d::ui::ImageView::create(files[tag - 1]);
        image->setPosition(kCentre);
        image->setScale(1.7f);
        image->setVisible(false);
        // The pulses start almost dark so that their steps can brighten them. The burst picture
        // keeps full opacity, since it fades out instead.
        if (tag != kBurst) image->runAction(cocos2d::FadeTo::create(0.01f, 25));
        addChild(image, 0, tag);
    }
    return true;
}

// A pulse shrinks to 1.3 while brightening, to 0.77 at full light (then
// `atThreeQuarters`), and collapses to 0.04 (then `atEnd`).
void NinjaStoreBombLayout::pulse(int tag, std::function<void()> atThreeQuarters, std::function<void()> atEnd) {
    cocos2d::Node* light = getChildByTag(tag);
    light->setVisible(true);
    cocos2d::Vector<cocos2d::FiniteTimeAction*> steps;
    steps.pushBack(scaleAndFade(kStep, 1.3f, 96));
    steps.pushBack(scaleAndFade(kStep, 0.77f, 255));
    // An empty function gets no step, because calling it would throw. The test has to come before
    // the move, which leaves the parameter unspecified.
    if (atThreeQuarters) steps.pushBack(cocos2d::CallFunc::create(std::move(atThreeQuarters)));
    steps.pushBack(scaleAndFade(kStep, 0.04f, 255));
    if (atEnd) steps.pushBack(cocos2d::CallFunc::create(std::move(atEnd)));
    light->runAction(cocos2d::Sequence::create(steps));
}

void NinjaStoreBombLayout::play(std::function<void(int phase)> onPhase) {
    pulse(kFirstPulse, [this, onPhase] { pulse(kSecondPulse, nullptr, [this, onPhase] { burst(onPhase); }); },
          nullptr);
}

void NinjaStoreBombLayout::burst(const std::function<void(int)>& onPhase) {
    // The first pulse ended at scale 0.04 with full light, so it would remain as a bright dot if
    // it were not hidden.
    getChildByTag(kFirstPulse)->setVisible(false);
    cocos2d::Node* picture = getChildByTag(kBurst);
    picture->setVisible(true);
    picture->setScale(0.1f);
    // The callback runs in the middle of this method, so it must not destroy the layout: the
    // picture and the layout are still used below.
    if (onPhase) onPhase(0);
    // The lambda takes its own copy of `onPhase`, as the reference may be gone when the action
    // ends. The picture is hidden before the report, so nothing here is touched after the owner's
    // function returns.
    picture->runAction(cocos2d::Sequence::create(scaleAndFade(0.2f, 3.3f, 0), cocos2d::CallFunc::create([picture, onPhase] {
                                                     picture->setVisible(false);
                                                     if (onPhase) onPhase(1);
                                                 }),
                                                 nullptr));
    if (cocos2d::ParticleSystem* particles = emitter()) addChild(particles, 0, kEmitter);
}
