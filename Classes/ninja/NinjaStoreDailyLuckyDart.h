// The darts of the daily lucky draw and the ring they run on: the border of
// the board's rectangle, measured clockwise from its top-left corner. A dart
// runs at a constant speed, brakes uniformly onto a slot, and its card
// shakes under it until it explodes.
#pragma once

#include "2d/CCActionInterval.h"
#include "api/records/calls_shop.h"
#include "ui/UILayout.h"

namespace ninja_store {

constexpr float kTrackWidth = 945;
constexpr float kTrackHeight = 495;
constexpr float kDartSpeed = kTrackWidth + kTrackHeight;              // units per second
constexpr float kLapLength = 2 * (kTrackWidth + kTrackHeight);        // 2880
constexpr float kBrakeDeceleration = 100;                             // units per second squared
constexpr float kBrakeTime = kDartSpeed / kBrakeDeceleration;         // 14.4 s
constexpr float kBrakeDistance = kDartSpeed * kDartSpeed / 200;       // 10368, 3.6 laps

// The track distance of a slot (0..15 clockwise from the top-left corner;
// -1 is the launch point left of slot 0).
float getTrackDistance(int slot);
// The point of a track distance; distances past a lap wrap, negative ones
// lie left of the top-left corner.
cocos2d::Vec2 getTrackPosition(float distance);

}  // namespace ninja_store

class NinjaStoreDailyLuckyDart : public cocos2d::ui::Layout {
public:
    enum Tag { kPicture = 301, kBomb = 302 };

    static NinjaStoreDailyLuckyDart* create(int slot, const ptc::turntable_entity& turntable);
    bool init() override;

    float getTrackDistance() const { return trackDistance; }
    // Moves the dart to the point of the distance.
    void setTrackDistance(float distance);

protected:
    friend struct CreateNodeAccess;
    NinjaStoreDailyLuckyDart(int slot, const ptc::turntable_entity& turntable);

private:
    float trackDistance;
    ptc::turntable_entity turntable;
};

// `delta` track units over the duration, at a constant speed.
class NinjaStoreDailyLuckyDartMoveBy : public cocos2d::ActionInterval {
public:
    static NinjaStoreDailyLuckyDartMoveBy* create(float duration, int delta);
    NinjaStoreDailyLuckyDartMoveBy* clone() const override;
    void startWithTarget(cocos2d::Node* target) override;
    void update(float t) override;

private:
    float startDistance = 0;
    int delta = 0;
};

// From full speed to rest in kBrakeTime, covering kBrakeDistance.
class NinjaStoreDailyLuckyDartBrakeMoveBy : public cocos2d::ActionInterval {
public:
    static NinjaStoreDailyLuckyDartBrakeMoveBy* create();
    NinjaStoreDailyLuckyDartBrakeMoveBy* clone() const override;
    void startWithTarget(cocos2d::Node* target) override;
    void update(float t) override;

private:
    float startDistance = 0;
};

// Half a second of jitter around the start position: up to `amplitude`
// pixels on each axis (-a .. a-1) and `rotationAmplitude` degrees, new
// every frame.
class NinjaStoreDailyLuckyDartShake : public cocos2d::ActionInterval {
public:
    static NinjaStoreDailyLuckyDartShake* create(int amplitude, int rotationAmplitude);
    NinjaStoreDailyLuckyDartShake* clone() const override;
    void startWithTarget(cocos2d::Node* target) override;
    void update(float t) override;

private:
    cocos2d::Vec2 origin;
    int amplitude = 0;
    int rotationAmplitude = 0;
};
