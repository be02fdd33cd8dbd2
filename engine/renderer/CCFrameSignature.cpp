/*
 * Runs a byte-wise hash over a scene walk in place of drawing it. beginFrame restarts the sum,
 * then the visit and draw calls feed it marks, node addresses and property values in walking
 * order, and value() gives the result. What is added per kind of node mirrors what GLRenderer
 * reads for it, so a property newly read there has to be added here as well, or a change of it
 * goes unnoticed. Textures met on the way are held until the frame after next begins.
 */
#include "renderer/CCFrameSignature.h"

#include <vector>

#include "2d/CCClippingNode.h"
#include "2d/CCDrawNode.h"
#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCLayer.h"
#include "2d/CCNode.h"
#include "2d/CCProgressTimer.h"
#include "2d/CCSprite.h"
#include "2d/CCTexturedTriangles.h"
#include "extension/CCScrollView.h"
#include "renderer/CCGLProgram.h"
#include "renderer/CCTexture2D.h"
#include "ui/UILayout.h"
#include "ui/UIScale9Sprite.h"

namespace cocos2d {

namespace {

// The sum does not start at zero, so leading zero bytes count too: from 0, (0 ^ 0) * kPrime would
// stay 0.
constexpr uint64_t kOffset = 1469598103934665603ull;
constexpr uint64_t kPrime = 1099511628211ull;

// Marks in the sum, so the same values in another place sum differently.
enum Mark : uint8_t { kDraw = 1, kBegin, kEnd, kTexture, kClip };

} // namespace

// Both lists carry one hold per entry, a texture added twice being listed twice, so one release
// per entry balances them.
FrameSignature::~FrameSignature() {
    for (Texture2D* texture : held_) texture->releaseFromDrawing();
    for (Texture2D* texture : holding_) texture->releaseFromDrawing();
}

void FrameSignature::beginFrame() {
    Renderer::beginFrame();
    // A texture summed in frame N moves from holding_ to held_ when N + 1 begins and is released
    // when N + 2 begins. The swap comes after the clear, so holding_ starts empty and keeps its
    // capacity.
    for (Texture2D* texture : held_) texture->releaseFromDrawing();
    held_.clear();
    held_.swap(holding_);
    hash_ = kOffset;
    mustDraw_ = false;
}

// Xor, then multiply, byte by byte, with the product wrapping at 64 bits; order matters, so
// swapped values give another sum. Raw bytes count: 0.0f and -0.0f differ. A size of 0 leaves the
// sum as it was.
void FrameSignature::add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash_ = (hash_ ^ bytes[i]) * kPrime;
    }
}

void FrameSignature::addTexture(Texture2D* texture) {
    addValue(kTexture);
    addValue(texture);
    // A null texture still leaves its mark and its null address in the sum, so losing a texture
    // changes it.
    if (!texture) return;
    texture->holdForDrawing();
    holding_.push_back(texture);
    addValue(texture->getGeneration());
    addValue(texture->getPixelsWide());
    addValue(texture->getPixelsHigh());
    addValue(texture->isAntiAlias());
    addValue(texture->getBackendHandle());
}

// The part common to all nodes; what depends on the node's kind follows in addNodeOwnDrawing.
void FrameSignature::drawNode(Node* node, const Mat4& transform, uint32_t flags) {
    Renderer::drawNode(node, transform, flags);
    addValue(kDraw);
    addValue(node);
    add(transform.m, sizeof transform.m);
    addValue(node->getDisplayedOpacity());
    addValue(node->getDisplayedColor());
    addValue(node->isOpacityModifyRGB());
    addValue(node->getContentSize());
    GLProgramState* state = node->getGLProgramState();
    addValue(state);
    if (state) {
        addValue(state->getGLProgram());
        // The uniforms come from a std::map, in name order, so the order in which they were set
        // does not matter.
        for (const auto& uniform : state->getUniforms()) {
            add(uniform.first.data(), uniform.first.size());
            addValue(uniform.second.size);
            add(uniform.second.v, sizeof uniform.second.v);
        }
    }
    addNodeOwnDrawing(node);
}

void FrameSignature::addSprite(Sprite* sprite) {
    addTexture(sprite->getTexture());
    addValue(sprite->getTextureRect());
    addValue(sprite->isTextureRectRotated());
    addValue(sprite->isFlippedX());
    addValue(sprite->isFlippedY());
    addValue(sprite->getOffsetPosition());
    addValue(sprite->getBlendFunc());
}

// What the window's renderer reads of each kind of node beyond the common
// part.
void FrameSignature::addNodeOwnDrawing(Node* node) {
    // Not part of the chain below: a mesh node may also be one of those kinds. The result of
    // appendTriangles goes in as well, because GLRenderer chooses between the mesh and the
    // ordinary drawing by it.
    if (auto* mesh = dynamic_cast<TexturedTriangles*>(node)) {
        triangles_.clear();
        addValue(mesh->appendTriangles(triangles_));
        if (!triangles_.empty()) add(triangles_.data(), triangles_.size() * sizeof triangles_[0]);
        addTexture(mesh->getTrianglesTexture());
        addValue(mesh->getTrianglesBlend());
    }
    // The first matching type wins, so these tests stand in the same order as in
    // GLRenderer::drawNode.
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        addSprite(sprite);
    } else if (auto* label = dynamic_cast<Label*>(node)) {
        // The texture is enough: GLRenderer places it by the content size, already summed in
        // drawNode, and the pixel size that addTexture adds.
        addTexture(label->getTexture());
    } else if (auto* nine = dynamic_cast<ui::Scale9Sprite*>(node)) {
        Sprite* sprite = nine->getSprite();
        addValue(sprite);
        if (sprite) {
            addTexture(sprite->getTexture());
            addValue(sprite->getGLProgramState());
            addValue(sprite->getBlendFunc());
        }
        addValue(nine->getState());
        addValue(nine->isFlippedX());
        addValue(nine->isFlippedY());
        ui::Scale9Sprite::Slice slices[ui::Scale9Sprite::kMaxSlices];
        const int count = nine->fillSlices(slices);
        for (int i = 0; i < count; ++i) {
            addValue(slices[i].source);
            addValue(slices[i].dest);
        }
    } else if (auto* atlas = dynamic_cast<LabelAtlas*>(node)) {
        addTexture(atlas->getTexture());
        addValue(atlas->getItemWidth());
        addValue(atlas->getItemHeight());
        atlas->fillCharRects(rects_);
        for (const Rect& rect : rects_) addValue(rect);
    } else if (auto* drawing = dynamic_cast<DrawNode*>(node)) {
        for (const auto& p : drawing->getPrimitives()) {
            addValue(p.type);
            if (!p.points.empty()) add(p.points.data(), p.points.size() * sizeof p.points[0]);
            addValue(p.radius);
            addValue(p.lineWidth);
            addValue(p.fillColor);
            addValue(p.borderColor);
            addValue(p.borderWidth);
        }
    } else if (auto* layer = dynamic_cast<LayerColor*>(node)) {
        addValue(layer->getBlendFunc());
    } else if (auto* progress = dynamic_cast<ProgressTimer*>(node)) {
        Sprite* sprite = progress->getSprite();
        addValue(sprite);
        if (sprite) {
            // Not drawn by itself: its look comes in here.
            addSprite(sprite);
            addValue(sprite->getContentSize());
            addValue(sprite->getDisplayedColor());
            addValue(sprite->getDisplayedOpacity());
        }
        addValue(progress->getType());
        addValue(progress->getPercentage());
        addValue(progress->getMidpoint());
        addValue(progress->getBarChangeRate());
        addValue(progress->isReverseDirection());
        addValue(progress->getVisibleRect());
    }
}

// The clipping and the colour a layout lays under its subtree, and a
// clipping node's stencil, as the window's renderer takes them.
void FrameSignature::beginVisit(Node* node, const Mat4& transform) {
    addValue(kBegin);
    addValue(node);
    add(transform.m, sizeof transform.m);
    if (auto* clip = dynamic_cast<ClippingNode*>(node)) {
        Node* stencil = clip->getStencil();
        addValue(kClip);
        addValue(stencil);
        // An invisible stencil means no clipping in GLRenderer::beginVisit, so its visibility
        // changes the picture.
        addValue(stencil && stencil->isVisible());
        addValue(clip->getAlphaThreshold());
        addValue(clip->isInverted());
    } else if (auto* layout = dynamic_cast<ui::Layout*>(node)) {
        addValue(kClip);
        addValue(layout->isClippingEnabled());
        // A rectangle that does not clip is left out, so moving it does not force a redraw.
        if (layout->isClippingEnabled()) addValue(layout->getClippingRect());
        addValue(layout->getBackGroundColorType());
        addValue(layout->getBackGroundColor());
        addValue(layout->getBackGroundStartColor());
        addValue(layout->getBackGroundEndColor());
        addValue(layout->getBackGroundColorOpacity());
        addValue(layout->getDisplayedOpacity());
        addValue(layout->getContentSize());
    } else if (auto* scroll = dynamic_cast<extension::ScrollView*>(node)) {
        addValue(kClip);
        addValue(scroll->isClippingToBounds());
        if (scroll->isClippingToBounds()) addValue(scroll->getViewRect());
    }
}

// The closing mark keeps nesting visible: a child gives begin, begin, end, end, where a sibling
// gives begin, end, begin, end.
void FrameSignature::endVisit(Node* node) {
    addValue(kEnd);
    addValue(node);
}

void FrameSignature::addCommand(CustomCommand* command) {
    (void)command;
    // Stays set until the next beginFrame, however many nodes follow.
    mustDraw_ = true;
}

} // namespace cocos2d
