/*
 * Implements three window-sized containers: a plain layer, one with a colour and one that shows a
 * single layer out of a list. The colour variants funnel into one initialiser that runs the base
 * setup first and then overrides size and colour. The multiplex holds its layers in layers_, but
 * just the one at enabledLayer_ is made a child, so switching is a removeChild followed by an
 * addChild and triggers the usual exit and enter calls of a running node.
 */
#include "2d/CCLayer.h"

#include <cstdarg>

#include "base/CCDirector.h"

namespace cocos2d {

// With the anchor ignored for positioning, the position names the bottom-left corner, while
// rotation and scale still turn about the centre set here.
Layer::Layer() {
    ignoreAnchorPointForPosition_ = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer::~Layer() = default;

Layer* Layer::create() {
    auto* layer = new (std::nothrow) Layer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// ---------------------------------------------------------------------------

LayerColor::LayerColor() = default;
LayerColor::~LayerColor() = default;

LayerColor* LayerColor::create() {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Alpha 0 makes the default layer fully transparent until its opacity is raised.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain init() would dispatch to LayerColor::init, which leads
    // back here without end.
    if (!Layer::init()) return false;
    // Real and displayed values are set together without a cascade pass, as a parent's share is
    // applied later, when the layer is added to it. The alpha goes to the opacity: (255, 0, 0,
    // 128) becomes pure red at opacity 128.
    displayedColor_ = realColor_ = Color3B(color.r, color.g, color.b);
    displayedOpacity_ = realOpacity_ = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, contentSize_.height)); }
void LayerColor::changeHeight(float height) { setContentSize(Size(contentSize_.width, height)); }
void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

// ---------------------------------------------------------------------------

LayerMultiplex::LayerMultiplex() = default;
LayerMultiplex::~LayerMultiplex() = default;

LayerMultiplex* LayerMultiplex::create() {
    auto* layer = new (std::nothrow) LayerMultiplex();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerMultiplex* LayerMultiplex::createWithArray(const Vector<Layer*>& layers) {
    auto* layer = new (std::nothrow) LayerMultiplex();
    if (layer && layer->initWithArray(layers)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerMultiplex* LayerMultiplex::create(Layer* first, ...) {
    Vector<Layer*> layers;
    va_list args;
    va_start(args, first);
    // Reading stops at the first null pointer, so the caller must close the list with one; va_arg
    // has no other way to know where the arguments end. A null first argument gives an empty
    // multiplex.
    for (Layer* layer = first; layer; layer = va_arg(args, Layer*)) layers.pushBack(layer);
    va_end(args);
    return createWithArray(layers);
}

bool LayerMultiplex::init() { return Layer::init(); }

bool LayerMultiplex::initWithArray(const Vector<Layer*>& layers) {
    if (!Layer::init()) return false;
    // The vector retains its layers, which keeps those not currently shown alive.
    layers_ = layers;
    enabledLayer_ = 0;
    if (!layers_.empty()) addChild(layers_.at(0));
    return true;
}

void LayerMultiplex::addLayer(Layer* layer) {
    // Noted before the push, because afterwards the list is never empty. Layers after the first
    // are merely stored until switchTo picks them.
    bool first = layers_.empty();
    layers_.pushBack(layer);
    if (first) {
        enabledLayer_ = 0;
        addChild(layer);
    }
}

void LayerMultiplex::switchTo(int n) { switchTo(n, true); }

// With three layers and index 0 shown, switchTo(2) removes layer 0 and adds layer 2, while
// switchTo(3) changes nothing. Passing cleanup as false lets the outgoing layer keep its actions
// and timers for a later return. Switching to the current index removes that layer and adds it
// again.
void LayerMultiplex::switchTo(int n, bool cleanup) {
    if (n < 0 || n >= layers_.size()) return;
    if (enabledLayer_ >= 0 && enabledLayer_ < layers_.size()) removeChild(layers_.at(enabledLayer_), cleanup);
    enabledLayer_ = n;
    addChild(layers_.at(n));
}

void LayerMultiplex::switchToAndReleaseMe(int n) {
    if (n < 0 || n >= layers_.size()) return;
    removeChild(layers_.at(enabledLayer_), true);
    enabledLayer_ = n;
    addChild(layers_.at(n));
}

} // namespace cocos2d
