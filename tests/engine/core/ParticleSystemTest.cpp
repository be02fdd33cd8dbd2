// Particles of the radius mode and of the gravity mode on the fake clock:
// how many a burst emits, where they move, when the system stops and goes,
// and the quads drawn for them.
#include "EngineTestSupport.h"

#include <cmath>
#include <memory>
#include <random>

#include "base/CCRefPtr.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"

using namespace cocos2d;
using enginetest::EngineTest;

namespace {

class ParticleSystemTest : public EngineTest {
protected:
    void SetUp() override {
        page = runEmptyScene();
        pump.frames(1);
    }

    // A seeded random source, so every run sees the same particles.
    static std::function<float()> seeded(unsigned seed) {
        auto engine = std::make_shared<std::mt19937>(seed);
        return [engine] { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(*engine); };
    }

    // The level-up burst's emission: 600 a second for 0.1 s, each particle
    // living 0.1 s while its radius goes from 60 to 160 (variance 5).
    ParticleSystemQuad* radiusBurst() {
        ParticleSystemQuad* burst = ParticleSystemQuad::createWithTotalParticles(1000);
        burst->setRandomSource(seeded(7));
        burst->setEmissionRate(600);
        burst->setDuration(0.1f);
        burst->setLife(0.1f);
        burst->setEmitterMode(ParticleSystem::Mode::RADIUS);
        burst->setAngle(0);
        burst->setAngleVar(360);
        burst->setStartSize(30);
        burst->setStartSizeVar(20);
        burst->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
        burst->setStartRadius(60);
        burst->setEndRadius(160);
        burst->setEndRadiusVar(5);
        burst->setStartColor(Color4F(1, 1, 1, 0.8f));
        burst->setEndColor(Color4F(1, 1, 1, 0));
        return burst;
    }

    ZervaVirtualScene* page = nullptr;
};

TEST_F(ParticleSystemTest, ARadiusBurstEmitsByRateForItsDurationAndMovesOutwards) {
    ParticleSystemQuad* burst = radiusBurst();
    page->addChild(burst);

    // Just emitted particles stand at the start radius.
    pump.step(1.0f / 60);
    ASSERT_GT(burst->getParticleCount(), 0);
    for (const auto& p : burst->getParticles()) {
        EXPECT_NEAR(p.pos.length(), 60 + 100 * (1.0f / 60) / 0.1f, 6.0f) << "a particle a frame old";
        EXPECT_GE(p.size, 10.0f);
        EXPECT_LE(p.size, 50.0f);
    }

    float farthest = 0;
    for (int frame = 0; frame < 30 && burst->getParticleCount() > 0; ++frame) {
        for (const auto& p : burst->getParticles()) farthest = std::max(farthest, p.pos.length());
        pump.step(1.0f / 60);
    }
    // 600 a second for 0.1 s: about 60, never the 1000 the system may hold.
    EXPECT_GE(burst->getEmittedCount(), 54);
    EXPECT_LE(burst->getEmittedCount(), 66);
    EXPECT_FALSE(burst->isActive()) << "the duration has run out";
    EXPECT_EQ(0, burst->getParticleCount()) << "every particle lived its 0.1 s";
    EXPECT_GT(farthest, 130.0f);
    EXPECT_LE(farthest, 165.0f) << "no particle goes past the end radius and its variance";
}

TEST_F(ParticleSystemTest, EachLivingParticleIsDrawnAsTwoTexturedTrianglesInItsColour) {
    ParticleSystemQuad* burst = radiusBurst();
    std::vector<TexturedTriangles::Vertex> vertices;
    EXPECT_TRUE(burst->appendTriangles(vertices));
    EXPECT_TRUE(vertices.empty()) << "no texture, nothing drawn";

    Image image;
    const std::vector<unsigned char> white(4 * 4 * 4, 255);
    ASSERT_TRUE(image.initWithRawData(white.data(), static_cast<ssize_t>(white.size()), 4, 4, 8, false));
    Texture2D* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithImage(&image));
    burst->setTexture(texture);
    texture->release();
    burst->setBlendAdditive(true);
    page->addChild(burst);
    pump.step(1.0f / 60);

    vertices.clear();
    ASSERT_TRUE(burst->appendTriangles(vertices));
    ASSERT_EQ(static_cast<size_t>(burst->getParticleCount()) * 6, vertices.size());
    const auto& first = burst->getParticles().front();
    Vec2 centre;
    for (int i = 0; i < 6; ++i) centre = centre + vertices[i].position;
    centre = centre * (1.0f / 6);
    // The two triangles share the diagonal: the mean of their six corners
    // is the quad's centre, the particle.
    EXPECT_NEAR(first.pos.x, centre.x, 0.5f);
    EXPECT_NEAR(first.pos.y, centre.y, 0.5f);
    EXPECT_EQ(255, vertices[0].colour.r);
    EXPECT_NEAR(first.colour.a * 255, vertices[0].colour.a, 1.5f);
    EXPECT_EQ(BlendFunc::ADDITIVE, burst->getTrianglesBlend());
}

TEST_F(ParticleSystemTest, TheExplosionRemovesItselfOnceItsLastParticleHasDied) {
    RefPtr<ParticleExplosion> explosion(ParticleExplosion::createWithTotalParticles(50));
    explosion->setRandomSource(seeded(3));
    explosion->setLife(0.2f);
    explosion->setLifeVar(0);
    page->addChild(explosion.get());
    pump.advance(0.15);
    EXPECT_EQ(50, explosion->getEmittedCount()) << "the preset emits all it holds in its 0.1 s";
    EXPECT_EQ(page, explosion->getParent());
    pump.advance(0.3);
    EXPECT_EQ(nullptr, explosion->getParent());
}

TEST_F(ParticleSystemTest, GravityPullsParticlesOfTheGravityMode) {
    ParticleSystemQuad* fall = ParticleSystemQuad::createWithTotalParticles(10);
    fall->setRandomSource([] { return 0.0f; });
    fall->setEmissionRate(1000);
    fall->setDuration(ParticleSystem::DURATION_INFINITY);
    fall->setLife(5);
    fall->setAngle(0);
    fall->setSpeed(100);
    fall->setGravity(Vec2(0, -200));
    page->addChild(fall);
    pump.step(0.01);
    ASSERT_EQ(10, fall->getParticleCount()) << "never more than the total";
    pump.advance(1.0);
    const Vec2 at = fall->getParticles().front().pos;
    EXPECT_NEAR(100.0f, at.x, 5.0f) << "a second at 100 a second to the right";
    EXPECT_NEAR(-100.0f, at.y, 8.0f) << "half of 200 a second squared, a second long";
    EXPECT_TRUE(fall->isActive()) << "an endless system keeps emitting";
}

}  // namespace

// While it emits or a particle lives the system needs every frame; once
// neither holds it lets the loop rest, and a restart wakes it again.
TEST_F(ParticleSystemTest, TheSystemKeepsTheLoopAwakeOnlyWhileItEmitsOrAParticleLives) {
    Scheduler* scheduler = director()->getScheduler();
    ASSERT_GT(scheduler->secondsUntilDue(), 0) << "the empty page rests";
    ParticleSystemQuad* burst = radiusBurst();
    page->addChild(burst);
    pump.step(1.0f / 60);
    ASSERT_GT(burst->getParticleCount(), 0);
    EXPECT_EQ(scheduler->secondsUntilDue(), 0) << "emitting";
    ASSERT_TRUE(pump.runUntil([&] { return !burst->isActive(); }));
    if (burst->getParticleCount() > 0) {
        EXPECT_EQ(scheduler->secondsUntilDue(), 0) << "particles still move";
    }
    ASSERT_TRUE(pump.runUntil([&] { return burst->getParticleCount() == 0; }));
    EXPECT_GT(scheduler->secondsUntilDue(), 0) << "nothing left to move";

    burst->resetSystem();
    EXPECT_EQ(scheduler->secondsUntilDue(), 0) << "started again";
    pump.step(1.0f / 60);
    EXPECT_GT(burst->getParticleCount(), 0) << "and drawing particles again";

    // A system kept with no emission rate has nothing to do from the start.
    ParticleSystemQuad* still = ParticleSystemQuad::createWithTotalParticles(10);
    burst->removeFromParent();
    page->addChild(still);
    pump.step(1.0f / 60);
    EXPECT_EQ(still->getParticleCount(), 0);
    EXPECT_GT(scheduler->secondsUntilDue(), 0);
}
