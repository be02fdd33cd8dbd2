#include "signin/WelcomMultiplex.h"

#include <new>

#include "core/CreateNode.h"

WelcomMultiplex* WelcomMultiplex::create() {
    return createNode<WelcomMultiplex>();
}

void WelcomMultiplex::putLayer(int index, cocos2d::Layer* layer) {
    if (!layer || index < 0 || index > static_cast<int>(layers_.size())) {
        return;
    }
    if (index == static_cast<int>(layers_.size())) {
        addLayer(layer);
        return;
    }
    cocos2d::Layer* old = layers_.at(index);
    if (old == layer) {
        return;
    }
    const bool onScreen = index == enabledLayer_ && old->getParent() == this;
    // The old layer may be the one asking (a callback of its own): it goes
    // at the end of the frame, not under its caller.
    old->retain();
    old->autorelease();
    layers_.replace(index, layer);
    if (onScreen) {
        removeChild(old, true);
        addChild(layer);
    }
}
