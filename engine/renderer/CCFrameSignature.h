#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "2d/CCTexturedTriangles.h"
#include "base/ccTypes.h"
#include "math/CCGeometry.h"
#include "renderer/Renderer.h"

namespace cocos2d {

class Sprite;
class Texture2D;

// A renderer that draws nothing: it sums up everything the window's
// renderer would take from a frame (each node in drawing order with its
// transform, colour, texture and the pixels' generation, its geometry, the
// clipping around it), so two frames with the same sum look the same.
// A node that draws through its own GL command cannot be summed up:
// mustDraw() says so.
class FrameSignature : public Renderer {
public:
    FrameSignature() = default;
    ~FrameSignature() override;
    FrameSignature(const FrameSignature&) = delete;
    FrameSignature& operator=(const FrameSignature&) = delete;

    void beginFrame() override;
    void drawNode(Node* node, const Mat4& transform, uint32_t flags) override;
    void beginVisit(Node* node, const Mat4& transform) override;
    void endVisit(Node* node) override;
    void addCommand(CustomCommand* command) override;

    void addColour(const Color4F& colour) { add(&colour, sizeof colour); }
    void addView(const Size& frame, const Rect& viewport, const Size& design) {
        addValue(frame);
        addValue(viewport);
        addValue(design);
    }
    uint64_t value() const { return hash_; }
    bool mustDraw() const { return mustDraw_; }

private:
    void add(const void* data, size_t size);
    template <class T>
    void addValue(const T& value) {
        add(&value, sizeof value);
    }
    void addTexture(Texture2D* texture);
    void addSprite(Sprite* sprite);
    void addNodeOwnDrawing(Node* node);

    uint64_t hash_ = 0;
    bool mustDraw_ = false;
    // The textures of this frame and of the one before stay alive, so no
    // new texture takes the address (and generation) of one the last sum
    // holds: pointer and generation name the pixels only while they live.
    std::vector<Texture2D*> holding_;
    std::vector<Texture2D*> held_;
    // Kept across frames: a walk allocates nothing once they have grown.
    std::vector<TexturedTriangles::Vertex> triangles_;
    std::vector<Rect> rects_;
};

} // namespace cocos2d
