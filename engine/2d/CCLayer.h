/*
 * Declares the layer node and its two variants, one carrying a colour and one choosing among
 * several layers. Instances come from the static create functions, since constructors and
 * destructors are protected and lifetime is governed by reference counting.
 */
#pragma once

#include "2d/CCNode.h"

namespace cocos2d {

// A full-screen node (content size of the window, anchor ignored).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer();
    ~Layer() override;
};

// Colour and opacity are held in the inherited node fields; what this class adds is the blend
// function.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);
    void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

protected:
    LayerColor();
    ~LayerColor() override;

    BlendFunc blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

// Shows one of its layers at a time.
class LayerMultiplex : public Layer {
public:
    static LayerMultiplex* create();
    static LayerMultiplex* createWithArray(const Vector<Layer*>& layers);
    // The argument list must end with a null pointer.
    static LayerMultiplex* create(Layer* layer, ...);

    bool init() override;
    bool initWithArray(const Vector<Layer*>& layers);
    void addLayer(Layer* layer);
    void switchTo(int n);
    void switchTo(int n, bool cleanup);
    void switchToAndReleaseMe(int n);
    // Also 0 when there are no layers, so pair it with getLayerCount() or test getLayer() for
    // null.
    int getEnabledLayer() const { return enabledLayer_; }
    ssize_t getLayerCount() const { return layers_.size(); }
    Layer* getLayer(int n) const { return n >= 0 && n < layers_.size() ? layers_.at(n) : nullptr; }

protected:
    LayerMultiplex();
    ~LayerMultiplex() override;

    int enabledLayer_ = 0;
    // Holds a reference to each layer, shown or not.
    Vector<Layer*> layers_;
};

} // namespace cocos2d
