#pragma once

#include "2d/CCLayer.h"

// The welcome scene's layer multiplex. A layer may also be put at an index
// that is taken: a login panel made again after a failed sign-in replaces
// the earlier one instead of queueing behind it, so showing index 2 always
// shows the new one.
class WelcomMultiplex : public cocos2d::LayerMultiplex {
public:
    static WelcomMultiplex* create();

    // Puts the layer at `index` (appends it when `index` is the count). A
    // layer on screen at that index gives its place on screen to the new one.
    void putLayer(int index, cocos2d::Layer* layer);
};
