/*
 * Records shapes as a list of primitives and hands the whole node to the renderer on draw. Each
 * drawing method fills in only the fields its shape uses: outlines take the border color and
 * current line width, solid shapes take the fill color. The list survives from frame to frame, so
 * shapes stay visible until clear() is called, and redrawing without clearing makes it grow.
 */
#include "2d/CCDrawNode.h"

#include "renderer/Renderer.h"

namespace cocos2d {

namespace {
// Takes the points by value so that the temporary lists built by callers are moved into the
// primitive without another copy.
DrawNode::Primitive makePrimitive(DrawNode::PrimitiveType type, std::vector<Vec2> points) {
    DrawNode::Primitive p;
    p.type = type;
    p.points = std::move(points);
    return p;
}
} // namespace

DrawNode::DrawNode() = default;
DrawNode::~DrawNode() = default;

DrawNode* DrawNode::create(float defaultLineWidth) {
    auto* node = new (std::nothrow) DrawNode();
    if (node && node->init()) {
        // Each shape copies this width when it is recorded, so a later change affects only shapes
        // added afterwards.
        node->lineWidth_ = defaultLineWidth;
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool DrawNode::init() {
    return Node::init();
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Primitive p = makePrimitive(PrimitiveType::LINE, {origin, destination});
    p.lineWidth = lineWidth_;
    p.borderColor = color;
    primitives_.push_back(p);
}

// Thickness comes from radius here; lineWidth_ is not used.
void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Primitive p = makePrimitive(PrimitiveType::SEGMENT, {from, to});
    p.radius = radius;
    p.fillColor = color;
    primitives_.push_back(p);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // Two opposite corners become four points in order around the edge: (0,0) and (4,2) give
    // (0,0), (4,0), (4,2), (0,2).
    Primitive p = makePrimitive(PrimitiveType::RECT, {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)});
    p.lineWidth = lineWidth_;
    p.borderColor = color;
    primitives_.push_back(p);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Primitive p = makePrimitive(PrimitiveType::SOLID_RECT, {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)});
    p.fillColor = color;
    primitives_.push_back(p);
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // Also keeps a negative count from forming an invalid range in the vector constructor below.
    if (!verts || count <= 0) {
        return;
    }
    // Copies the vertices, so the caller's array may go away after the call.
    Primitive p = makePrimitive(PrimitiveType::POLYGON, std::vector<Vec2>(verts, verts + count));
    p.fillColor = fillColor;
    p.borderWidth = borderWidth;
    p.borderColor = borderColor;
    primitives_.push_back(p);
}

void DrawNode::drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, const Color4F& color) {
    // A border width of zero leaves only the fill; the border color is a placeholder.
    drawPolygon(poli, static_cast<int>(numberOfPoints), color, 0.0f, Color4F());
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    Primitive p = makePrimitive(PrimitiveType::DOT, {pos});
    p.radius = radius;
    p.fillColor = color;
    primitives_.push_back(p);
}

// Stores just center and radius. Angle, segment count and the line to the center are accepted but
// have no effect.
void DrawNode::drawCircle(const Vec2& center, float radius, float /*angle*/, unsigned int /*segments*/,
                          bool /*drawLineToCenter*/, const Color4F& color) {
    Primitive p = makePrimitive(PrimitiveType::CIRCLE, {center});
    p.radius = radius;
    p.lineWidth = lineWidth_;
    p.borderColor = color;
    primitives_.push_back(p);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float /*angle*/, unsigned int /*segments*/,
                               const Color4F& color) {
    Primitive p = makePrimitive(PrimitiveType::SOLID_CIRCLE, {center});
    p.radius = radius;
    p.fillColor = color;
    primitives_.push_back(p);
}

void DrawNode::clear() {
    primitives_.clear();
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // An empty list produces no renderer call at all.
    if (renderer && !primitives_.empty()) {
        renderer->drawNode(this, transform, flags);
    }
}

} // namespace cocos2d
