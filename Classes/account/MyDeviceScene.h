// The devices the account was used on: at most the ten used last, each with
// its alias, type and last sign-in, the client's own marked; a row's pop-up
// renames or unbinds its device.
#pragma once

#include "ui/ZervaScene.h"

class MyDeviceLayer;

class MyDeviceScene : public ZervaScene {
public:
    static MyDeviceScene* create();
    bool init() override;
    ~MyDeviceScene() override;

    MyDeviceLayer* getLayer() const { return layer; }

private:
    MyDeviceLayer* layer = nullptr;
};
