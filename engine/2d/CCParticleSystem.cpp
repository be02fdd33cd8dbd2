/*
 * Simulates particles on the CPU and turns them into textured triangles. Each update emits what is
 * due, then ages and moves the particles, and finally drops the dead ones; appendTriangles reads
 * the result without changing it. A particle draws its random start and end values once, at birth,
 * and stores the change per second, so later frames only add. Entering the scene schedules the
 * updates and leaving it stops them.
 */
#include "2d/CCParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <random>

#include "base/CCScheduler.h"
#include "base/ccMacros.h"
#include "renderer/CCTexture2D.h"

namespace cocos2d {

namespace {

constexpr float kPi = 3.14159265358979f;

float radians(float degrees) { return degrees * kPi / 180.0f; }
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

Color4F varied(const Color4F& base, const Color4F& var, const std::function<float()>& random) {
    Color4F c;
    c.r = clamp01(base.r + var.r * random());
    c.g = clamp01(base.g + var.g * random());
    c.b = clamp01(base.b + var.b * random());
    c.a = clamp01(base.a + var.a * random());
    return c;
}

std::function<float()> entropySource() {
    // std::function copies its target, so the engine sits behind a shared pointer: copies then
    // advance one sequence instead of each repeating the same numbers.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(*engine); };
}

} // namespace

ParticleSystem::ParticleSystem() : random_(entropySource()) {}

ParticleSystem::~ParticleSystem() { CC_SAFE_RELEASE(texture_); }

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    auto* system = new (std::nothrow) ParticleSystem();
    if (system && system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    // Not yet autoreleased at this point, so a failed system is deleted directly.
    delete system;
    return nullptr;
}

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    // A negative limit fails. Zero is accepted and gives a system that never has room to emit.
    if (!Node::init() || numberOfParticles < 0) return false;
    totalParticles_ = numberOfParticles;
    // The cap keeps a huge limit from claiming its memory up front; beyond 4096 the vector grows
    // as needed.
    particles_.reserve(static_cast<size_t>(std::min(numberOfParticles, 4096)));
    active_ = true;
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    // A system that neither emits nor has a particle alive draws the same
    // nothing every frame (unless its next update takes it away); one
    // started again is woken by what started it.
    getScheduler()->setUpdateIdleTest(this, [this] {
        const bool emits = active_ && emissionRate_ > 0;
        const bool leaves = !active_ && autoRemoveOnFinish_;
        return particles_.empty() && !emits && !leaves;
    });
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Without a source every variance counts as zero, and a value is then exactly its base.
float ParticleSystem::random() const { return random_ ? random_() : 0.0f; }

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    // Retains the new texture before releasing the old one, in case the old one holds the last
    // reference to the new. Null is allowed and clears the texture.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(texture_);
    texture_ = texture;
}

// Starts emission afresh but leaves living particles alone; they play out beside the new ones.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    emitted_ = 0;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    // Emission is over, but particles already alive keep moving in update until their time runs
    // out.
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * random());
    p.pos = Vec2(posVar_.x * random(), posVar_.y * random());
    p.colour = varied(startColour_, startColourVar_, random_);
    const Color4F end = varied(endColour_, endColourVar_, random_);
    // Avoids dividing by a zero lifetime. Such a particle is dropped later in the same update
    // anyway.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    // Change per second: an alpha going from 1 to 0 over 5 seconds gives -0.2.
    p.deltaColour.r = (end.r - p.colour.r) / life;
    p.deltaColour.g = (end.g - p.colour.g) / life;
    p.deltaColour.b = (end.b - p.colour.b) / life;
    p.deltaColour.a = (end.a - p.colour.a) / life;

    p.size = std::max(0.0f, startSize_ + startSizeVar_ * random());
    if (endSize_ != START_SIZE_EQUAL_TO_END_SIZE) {
        const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * random());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = startSpin_ + startSpinVar_ * random();
    const float endSpin = endSpin_ + endSpinVar_ * random();
    p.deltaRotation = (endSpin - p.rotation) / life;

    const float angle = radians(angle_ + angleVar_ * random());
    if (mode_ == Mode::GRAVITY) {
        const float speed = speed_ + speedVar_ * random();
        p.dir = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
        p.radialAccel = radialAccel_ + radialAccelVar_ * random();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random();
    } else {
        const float startRadius = startRadius_ + startRadiusVar_ * random();
        const float endRadius = endRadius_ + endRadiusVar_ * random();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        // Holds radians per second in spite of its name, because update adds it straight to an
        // angle in radians.
        p.degreesPerSecond = radians(rotatePerSecond_ + rotatePerSecondVar_ * random());
        // Replaces the position drawn from posVar_. It must match the formula in update, or the
        // particle would jump on its first move. Angle 0 with radius 10 gives (-10, 0).
        p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    particles_.push_back(p);
    ++emitted_;
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        // The interval between two particles in seconds, not a rate: 7000 per second makes it
        // 1/7000, and a frame of 0.016 s then emits 112.
        const float rate = 1.0f / emissionRate_;
        // Emission by rate: the counter carries the part of a particle's
        // interval that a frame leaves over to the next.
        // Only the part of the frame before the duration ends emits, so a
        // burst gives rate x duration particles whatever the frame length.
        float emitTime = dt;
        // With a duration of 0.1 and 0.09 elapsed, a frame of 0.05 emits for 0.01 only.
        if (duration_ != DURATION_INFINITY) emitTime = std::max(0.0f, std::min(dt, duration_ - elapsed_));
        // A full system saves up no time, so there is no sudden burst when a place becomes free.
        if (static_cast<int>(particles_.size()) < totalParticles_) emitCounter_ += emitTime;
        // The small slack keeps a particle due at the frame's very end from
        // being lost to rounding.
        while (static_cast<int>(particles_.size()) < totalParticles_ && emitCounter_ >= rate * (1.0f - 1e-4f)) {
            addParticle();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (duration_ != DURATION_INFINITY && duration_ <= elapsed_) stopSystem();
    }

    // Includes particles emitted just above, which age by the whole frame too.
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        if (mode_ == Mode::GRAVITY) {
            // A particle at the centre has no outward direction, so gravity alone accelerates it
            // there.
            Vec2 radial = p.pos.length() > 0 ? p.pos.getNormalized() : Vec2::ZERO;
            // The outward direction turned by a quarter: (1, 0) gives (0, 1). Taken before radial
            // is scaled, so it keeps unit length.
            Vec2 tangential(-radial.y, radial.x);
            radial = radial * p.radialAccel;
            tangential = tangential * p.tangentialAccel;
            const Vec2 accel = radial + tangential + gravity_;
            // Velocity changes first, and the position then moves by the new velocity.
            p.dir = p.dir + accel * dt;
            p.pos = p.pos + p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.colour.r += p.deltaColour.r * dt;
        p.colour.g += p.deltaColour.g * dt;
        p.colour.b += p.deltaColour.b * dt;
        p.colour.a += p.deltaColour.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
    // Keeps the survivors in order of birth, so their drawing order stays stable.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.timeToLive <= 0; }),
                     particles_.end());

    if (!active_ && particles_.empty() && autoRemoveOnFinish_) {
        // Stays last in the method: leaving the parent may drop the final reference and destroy
        // this object, so no member may be touched afterwards.
        unscheduleUpdate();
        removeFromParent();
    }
}

// ----- quads ------------------------------------------------------------------

ParticleSystemQuad* ParticleSystemQuad::create() { return createWithTotalParticles(0); }

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    auto* system = new (std::nothrow) ParticleSystemQuad();
    if (system && system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

// Appends six vertices per particle, in the coordinates the particles move in, and keeps what out
// already holds. Without a texture it adds nothing and still returns true.
bool ParticleSystemQuad::appendTriangles(std::vector<TexturedTriangles::Vertex>& out) const {
    if (!texture_) return true;
    const float opacity = getDisplayedOpacity() / 255.0f;
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f); };
    // Listed in the same order as corners. V is 1 at the lower edge because texture rows run
    // downwards while y runs up.
    const Vec2 uv[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(0, 0), Vec2(1, 0)};
    for (const Particle& p : particles_) {
        const float half = p.size / 2;
        // Spin is clockwise in degrees, while the rotation below turns counterclockwise, hence the
        // minus.
        const float r = -radians(p.rotation);
        const float c = std::cos(r), s = std::sin(r);
        const Vec2 corners[4] = {Vec2(-half, -half), Vec2(half, -half), Vec2(-half, half), Vec2(half, half)};
        Vec2 at[4];
        for (int i = 0; i < 4; ++i) {
            at[i] = Vec2(p.pos.x + corners[i].x * c - corners[i].y * s, p.pos.y + corners[i].x * s + corners[i].y * c);
        }
        const Color4B colour(byte(p.colour.r), byte(p.colour.g), byte(p.colour.b), byte(p.colour.a * opacity));
        // Two triangles sharing the edge between corners 1 and 2, both wound the same way.
        for (int i : {0, 1, 2, 1, 3, 2}) out.push_back({at[i], uv[i], colour});
    }
    return true;
}

// ----- explosion --------------------------------------------------------------

ParticleExplosion* ParticleExplosion::create() { return createWithTotalParticles(700); }

ParticleExplosion* ParticleExplosion::createWithTotalParticles(int numberOfParticles) {
    auto* system = new (std::nothrow) ParticleExplosion();
    if (system && system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool ParticleExplosion::initWithTotalParticles(int numberOfParticles) {
    // The base goes first: it sets totalParticles_, which the emission rate below is computed
    // from.
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    duration_ = 0.1f;
    mode_ = Mode::GRAVITY;
    speed_ = 70;
    speedVar_ = 40;
    angle_ = 90;
    // A variance of a full turn sends particles in every direction, whatever the base angle.
    angleVar_ = 360;
    life_ = 5.0f;
    lifeVar_ = 2;
    startSize_ = 15;
    startSizeVar_ = 10;
    endSize_ = START_SIZE_EQUAL_TO_END_SIZE;
    startColour_ = Color4F(0.7f, 0.1f, 0.2f, 1.0f);
    startColourVar_ = Color4F(0.5f, 0.5f, 0.5f, 0.0f);
    endColour_ = Color4F(0.5f, 0.5f, 0.5f, 0.0f);
    endColourVar_ = Color4F(0.5f, 0.5f, 0.5f, 0.0f);
    // Emits the whole allowance within the duration: 700 over 0.1 s is 7000 per second. Needs
    // duration_ set beforehand.
    emissionRate_ = totalParticles_ / duration_;
    blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // The burst takes itself out of its parent once its last particle has died.
    setAutoRemoveOnFinish(true);
    return true;
}

} // namespace cocos2d
