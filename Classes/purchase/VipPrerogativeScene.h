// The VIP privilege pages as a full-screen page; the layer does the work.
#pragma once

#include "ui/ZervaScene.h"

class VipPrerogativeLayer;

class VipPrerogativeScene : public ZervaScene {
public:
    // initialPageId: the privilege page to preselect (-1: none).
    static VipPrerogativeScene* create(int initialPageId);

    ~VipPrerogativeScene() override;
    void onEnter() override;
    bool init() override;

    VipPrerogativeLayer* getLayer() const { return layer; }

private:
    friend struct CreateNodeAccess;
    explicit VipPrerogativeScene(int pageId) : initialPageId(pageId) {}

    int initialPageId = -1;
    VipPrerogativeLayer* layer = nullptr;
};
