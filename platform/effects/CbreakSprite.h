#pragma once

#include <random>
#include <vector>

#include "2d/CCSprite.h"
#include "2d/CCTexturedTriangles.h"

namespace ens {

// A picture that breaks: whole until doCrack cuts it into triangle
// fragments radiating from a point; the fragments then fall under gravity
// and turn, each after its own delay, as the fall-off action
// (breakEffect::CfallOffAction) moves the time on. The randomness of the
// cut and of the fall comes from a seed (setSeed), so a test sees the same
// fragments every run.
class CbreakSprite : public cocos2d::Sprite, public cocos2d::TexturedTriangles {
public:
    struct Fragment {
        cocos2d::Vec2 corners[3];  // where the piece lay in the whole picture (own space)
        cocos2d::Vec2 centre;
        cocos2d::Vec2 velocity;    // pixels per second at the start of its fall
        float spin = 0;            // degrees per second
        float delay = 0;           // seconds before it starts to fall
        // Where it is now.
        cocos2d::Vec2 offset;
        float rotation = 0;
    };

    static CbreakSprite* create();

    bool initWithTexture(cocos2d::Texture2D* texture) override;
    using cocos2d::Sprite::initWithTexture;

    void setSeed(unsigned seed) { random_.seed(seed); }

    // Whole again: no fragments.
    void reset();
    // Cuts the picture into triangles fanning out from `point` (own space,
    // on or inside the picture) in rings; together they cover it exactly.
    void doCrack(const cocos2d::Vec2& point);
    // Each fragment starts falling after a delay between `earliest` and
    // `latest` seconds, the pieces near the break point first.
    void setFallDelays(float earliest, float latest);
    // Places every fragment as it is `seconds` into the fall under the
    // gravity (pixels per second squared).
    void setFallTime(float seconds, float gravity);

    bool isBroken() const { return broken_; }
    const std::vector<Fragment>& getFragments() const { return fragments_; }
    // The corners of a fragment where it is now.
    void currentCorners(const Fragment& fragment, cocos2d::Vec2 out[3]) const;

    cocos2d::Texture2D* getTrianglesTexture() const override { return getTexture(); }
    cocos2d::BlendFunc getTrianglesBlend() const override { return getBlendFunc(); }
    bool appendTriangles(std::vector<cocos2d::TexturedTriangles::Vertex>& out) const override;

protected:
    CbreakSprite() = default;

private:
    float uniform(float low, float high);
    void addFragment(const cocos2d::Vec2& a, const cocos2d::Vec2& b, const cocos2d::Vec2& c);

    std::mt19937 random_{20260101u};
    std::vector<Fragment> fragments_;
    cocos2d::Vec2 breakPoint_;
    bool broken_ = false;
};

} // namespace ens
