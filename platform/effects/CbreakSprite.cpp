/*
 * Cuts a sprite's picture into triangles around a break point and works out where each one lies at
 * a given moment of its fall. doCrack builds the fragments anew without delays, so setFallDelays
 * has to follow it and setFallTime comes last; appendTriangles then gives out the result. A
 * fragment keeps its corners as they lay in the uncut picture, and only its offset and rotation
 * change with time.
 */
#include "effects/CbreakSprite.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "renderer/CCTexture2D.h"

namespace ens {

using cocos2d::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;
// Radial cuts of a wedge: the rings' outer edges as fractions of the way
// from the break point to the border (the last is the border itself).
constexpr float kRings[] = {0.25f, 0.5f, 0.75f, 1.0f};
// Points on the border besides the corners, per side.
constexpr int kCutsPerSide = 3;

float cross(const Vec2& a, const Vec2& b, const Vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

} // namespace

CbreakSprite* CbreakSprite::create() {
    auto* sprite = new (std::nothrow) CbreakSprite();
    if (sprite && sprite->init()) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

bool CbreakSprite::initWithTexture(cocos2d::Texture2D* texture) {
    if (!cocos2d::Sprite::initWithTexture(texture)) return false;
    reset();
    return true;
}

void CbreakSprite::reset() {
    fragments_.clear();
    broken_ = false;
}

// Each call advances random_, so a seed repeats the same break only while the draws keep their
// number and order.
float CbreakSprite::uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random_);
}

void CbreakSprite::addFragment(const Vec2& a, const Vec2& b, const Vec2& c) {
    if (std::fabs(cross(a, b, c)) < 1e-3f) return;  // a sliver along the border the point lies on
    Fragment f;
    f.corners[0] = a;
    f.corners[1] = b;
    f.corners[2] = c;
    f.centre = Vec2((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3);
    Vec2 away = f.centre - breakPoint_;
    const float length = away.length();
    away = length > 0 ? away * (1.0f / length) : Vec2(0, 1);
    f.velocity = away * uniform(20.0f, 80.0f);
    f.spin = uniform(-180.0f, 180.0f);
    fragments_.push_back(f);
}

// Makes at most 112 fragments: a corner and 3 cuts on each of 4 sides give 16 wedges, each of 1
// tip triangle and 3 rings of 2. An empty picture stays whole.
void CbreakSprite::doCrack(const Vec2& point) {
    reset();
    const cocos2d::Size size = getContentSize();
    const float w = size.width, h = size.height;
    if (w <= 0 || h <= 0) return;
    // A fan from a point outside the picture would overlap itself and reach past the border.
    breakPoint_ = Vec2(std::min(w, std::max(0.0f, point.x)), std::min(h, std::max(0.0f, point.y)));

    // The border walked counter-clockwise from the bottom-left corner: the
    // corners and a few random cuts on every side. The fan from the break
    // point over consecutive border points covers the (convex) picture.
    std::vector<Vec2> border;
    const Vec2 corners[4] = {Vec2(0, 0), Vec2(w, 0), Vec2(w, h), Vec2(0, h)};
    for (int side = 0; side < 4; ++side) {
        const Vec2 from = corners[side], to = corners[(side + 1) % 4];
        std::vector<float> cuts;
        for (int i = 0; i < kCutsPerSide; ++i) cuts.push_back(uniform(0.1f, 0.9f));
        std::sort(cuts.begin(), cuts.end());
        border.push_back(from);
        for (float t : cuts) border.push_back(from + (to - from) * t);
    }

    for (size_t i = 0; i < border.size(); ++i) {
        const Vec2 b0 = border[i], b1 = border[(i + 1) % border.size()];
        Vec2 inner0 = breakPoint_, inner1 = breakPoint_;
        for (float ring : kRings) {
            const Vec2 outer0 = breakPoint_ + (b0 - breakPoint_) * ring;
            const Vec2 outer1 = breakPoint_ + (b1 - breakPoint_) * ring;
            // The first ring starts at the break point itself, so its piece is a triangle; further
            // out a piece has four corners and is split along inner0 to outer1.
            if (inner0 == inner1) {
                addFragment(inner0, outer0, outer1);
            } else {
                addFragment(inner0, outer0, outer1);
                addFragment(inner0, outer1, inner1);
            }
            inner0 = outer0;
            inner1 = outer1;
        }
    }
    broken_ = true;
}

void CbreakSprite::setFallDelays(float earliest, float latest) {
    if (latest < earliest) std::swap(latest, earliest);
    const cocos2d::Size size = getContentSize();
    const float reach = std::max(1.0f, std::sqrt(size.width * size.width + size.height * size.height));
    for (Fragment& f : fragments_) {
        const float near = std::min(1.0f, (f.centre - breakPoint_).length() / reach);
        // Half the spread comes from distance and half from chance: for 0 to 2 seconds, near 0.5
        // and a draw of 0.4 give 2 * 0.45 = 0.9.
        f.delay = earliest + (latest - earliest) * (0.5f * near + 0.5f * uniform(0.0f, 1.0f));
    }
}

void CbreakSprite::setFallTime(float seconds, float gravity) {
    for (Fragment& f : fragments_) {
        // Worked out from the start of the fall, not added up, so times may come in any order.
        // With a delay of 0.5, 1.5 seconds give t = 1, and a velocity y of 40 under gravity 980
        // gives an offset y of 40 - 490 = -450.
        const float t = std::max(0.0f, seconds - f.delay);
        f.offset = Vec2(f.velocity.x * t, f.velocity.y * t - 0.5f * gravity * t * t);
        f.rotation = f.spin * t;
    }
}

void CbreakSprite::currentCorners(const Fragment& f, Vec2 out[3]) const {
    // Negated so that a positive rotation turns clockwise with y up: at 90 degrees a corner at
    // (10, 0) from the centre goes to (0, -10).
    const float r = -f.rotation * kPi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    for (int i = 0; i < 3; ++i) {
        const Vec2 d = f.corners[i] - f.centre;
        out[i] = f.centre + f.offset + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
}

// False means the picture is whole; a broken one gives true even when it has no texture and
// appends nothing.
bool CbreakSprite::appendTriangles(std::vector<cocos2d::TexturedTriangles::Vertex>& out) const {
    if (!broken_) return false;
    cocos2d::Texture2D* texture = getTexture();
    if (!texture) return true;
    const float pw = std::max(1, texture->getPixelsWide()), ph = std::max(1, texture->getPixelsHigh());
    const cocos2d::Rect& rect = getTextureRect();
    const cocos2d::Color3B tint = getDisplayedColor();
    const cocos2d::Color4B colour(tint.r, tint.g, tint.b, getDisplayedOpacity());
    const float h = getContentSize().height;
    for (const Fragment& f : fragments_) {
        Vec2 at[3];
        currentCorners(f, at);
        for (int i = 0; i < 3; ++i) {
            // Taken from the uncut corners, so the image moves with its piece. y is turned over:
            // with h 100 and a rect starting at 20, a corner at y 0 reads row 120.
            const Vec2 uv((rect.origin.x + f.corners[i].x) / pw, (rect.origin.y + h - f.corners[i].y) / ph);
            out.push_back({at[i], uv, colour});
        }
    }
    return true;
}

} // namespace ens
