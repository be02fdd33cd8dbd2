#pragma once

#include <functional>
#include <string>
#include <vector>

#include "2d/CCNode.h"
#include "2d/CCTexturedTriangles.h"

namespace cocos2d {

class Texture2D;

// Particles emitted by rate for a duration, each living `life` seconds and
// moving by one of two modes: gravity (a start speed along an angle, pulled
// by gravity) or radius (circling the emitter while its distance goes from
// a start radius to an end radius). Sizes, colours and spins go from their
// start to their end values over the particle's life; every start and end
// value has a variance, drawn from the random source (uniform in -1..1).
// Particles live in the emitter's own space around its origin.
class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    // An end size equal to the start size.
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    static constexpr float DURATION_INFINITY = -1.0f;

    struct Particle {
        Vec2 pos;
        Color4F colour;
        Color4F deltaColour;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    static ParticleSystem* createWithTotalParticles(int numberOfParticles);

    virtual bool initWithTotalParticles(int numberOfParticles);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Starts emitting anew (the elapsed time back to 0), keeping the living particles.
    void resetSystem();
    // Stops emitting; living particles run out.
    void stopSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    // Every particle emitted since the last reset.
    int getEmittedCount() const { return emitted_; }
    // Removes itself from its parent once it has stopped and the last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }

    // Uniform in -1..1; the default is seeded from the system's entropy.
    void setRandomSource(std::function<float()> source) { random_ = std::move(source); }

    void setTotalParticles(int total) { totalParticles_ = total; }
    int getTotalParticles() const { return totalParticles_; }
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    float getEmissionRate() const { return emissionRate_; }
    void setDuration(float duration) { duration_ = duration; }
    float getDuration() const { return duration_; }
    void setLife(float life) { life_ = life; }
    void setLifeVar(float var) { lifeVar_ = var; }
    void setEmitterMode(Mode mode) { mode_ = mode; }
    Mode getEmitterMode() const { return mode_; }
    void setAngle(float angle) { angle_ = angle; }
    void setAngleVar(float var) { angleVar_ = var; }
    void setStartSize(float size) { startSize_ = size; }
    void setStartSizeVar(float var) { startSizeVar_ = var; }
    void setEndSize(float size) { endSize_ = size; }
    void setEndSizeVar(float var) { endSizeVar_ = var; }
    void setStartColor(const Color4F& c) { startColour_ = c; }
    void setStartColorVar(const Color4F& c) { startColourVar_ = c; }
    void setEndColor(const Color4F& c) { endColour_ = c; }
    void setEndColorVar(const Color4F& c) { endColourVar_ = c; }
    void setStartSpin(float spin) { startSpin_ = spin; }
    void setStartSpinVar(float var) { startSpinVar_ = var; }
    void setEndSpin(float spin) { endSpin_ = spin; }
    void setEndSpinVar(float var) { endSpinVar_ = var; }
    void setPosVar(const Vec2& var) { posVar_ = var; }
    // gravity mode
    void setGravity(const Vec2& g) { gravity_ = g; }
    void setSpeed(float speed) { speed_ = speed; }
    void setSpeedVar(float var) { speedVar_ = var; }
    void setRadialAccel(float a) { radialAccel_ = a; }
    void setRadialAccelVar(float var) { radialAccelVar_ = var; }
    void setTangentialAccel(float a) { tangentialAccel_ = a; }
    void setTangentialAccelVar(float var) { tangentialAccelVar_ = var; }
    // radius mode
    void setStartRadius(float r) { startRadius_ = r; }
    void setStartRadiusVar(float var) { startRadiusVar_ = var; }
    void setEndRadius(float r) { endRadius_ = r; }
    void setEndRadiusVar(float var) { endRadiusVar_ = var; }
    void setRotatePerSecond(float degrees) { rotatePerSecond_ = degrees; }
    void setRotatePerSecondVar(float var) { rotatePerSecondVar_ = var; }

    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    void setBlendAdditive(bool additive) {
        blendFunc_ = additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
    bool isBlendAdditive() const { return blendFunc_ == BlendFunc::ADDITIVE; }

    ParticleSystem();
    ~ParticleSystem() override;

protected:
    float random() const;
    void addParticle();

    std::vector<Particle> particles_;
    std::function<float()> random_;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    int emitted_ = 0;

    int totalParticles_ = 0;
    float emissionRate_ = 0;
    float duration_ = DURATION_INFINITY;
    float life_ = 0, lifeVar_ = 0;
    Mode mode_ = Mode::GRAVITY;
    float angle_ = 0, angleVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    Color4F startColour_, startColourVar_, endColour_, endColourVar_;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Vec2 posVar_;
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;

    Texture2D* texture_ = nullptr;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

// The particle system drawn as one textured quad per particle (rotated by
// its spin, tinted by its colour), all in one batch.
class ParticleSystemQuad : public ParticleSystem, public TexturedTriangles {
public:
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    Texture2D* getTrianglesTexture() const override { return texture_; }
    BlendFunc getTrianglesBlend() const override { return blendFunc_; }
    bool appendTriangles(std::vector<TexturedTriangles::Vertex>& out) const override;
};

// A short burst in every direction: the explosion preset (0.1 s, 700
// particles, gravity mode at speed 70) that callers tune further.
class ParticleExplosion : public ParticleSystemQuad {
public:
    static ParticleExplosion* create();
    static ParticleExplosion* createWithTotalParticles(int numberOfParticles);

    bool initWithTotalParticles(int numberOfParticles) override;
};

} // namespace cocos2d
