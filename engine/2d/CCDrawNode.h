/*
 * Keeps shapes as data instead of drawing them at once: each is a Primitive with its own points,
 * colors and widths, in one list that getPrimitives() lends out. Line width and blend function sit
 * on the node beside that list. List order is paint order, so a later shape lies over an earlier
 * one it overlaps.
 */
#pragma once

#include "2d/CCNode.h"

#include <vector>

namespace cocos2d {

// Lines, rectangles, polygons and dots kept as primitives; a renderer
// draws getPrimitives() in order.
class DrawNode : public Node {
public:
    enum class PrimitiveType { LINE, SEGMENT, RECT, SOLID_RECT, POLYGON, DOT, CIRCLE, SOLID_CIRCLE };

    struct Primitive {
        PrimitiveType type;
        // Held by value, so a primitive does not point into an array passed by a caller.
        std::vector<Vec2> points;
        float radius = 0.0f;       // dots and circles; half the width of segments
        float lineWidth = 1.0f;
        Color4F fillColor;
        Color4F borderColor;
        float borderWidth = 0.0f;
    };

    static DrawNode* create(float defaultLineWidth = 1.0f);

    DrawNode();
    ~DrawNode() override;

    bool init() override;

    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, const Color4F& color);
    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
    void clear();

    // Touches no stored primitive: each carries its own lineWidth, so one kept at 1 stays at 1
    // after setLineWidth(3).
    void setLineWidth(float lineWidth) { lineWidth_ = lineWidth; }
    float getLineWidth() const { return lineWidth_; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    // One blend function serves the whole node, as Primitive has no field for it.
    void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }

    // Lends the list itself, not a copy; adding to it or clearing it can invalidate iterators a
    // caller still holds.
    const std::vector<Primitive>& getPrimitives() const { return primitives_; }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    std::vector<Primitive> primitives_;
    float lineWidth_ = 1.0f;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

} // namespace cocos2d
