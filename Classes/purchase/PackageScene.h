// The page of one game bundle: its picture, name and summary, the games it
// holds, its best discount and the buy button; the layer does the work.
#pragma once

#include "ui/ZervaScene.h"

class PackageLayer;

class PackageScene : public ZervaScene {
public:
    static constexpr int kEnterAction = 33;

    static PackageScene* create(int packId);

    ~PackageScene() override;
    bool init() override;

    int getPackId() const { return packId; }
    PackageLayer* getLayer() const { return layer; }

private:
    friend struct CreateNodeAccess;
    explicit PackageScene(int id) : packId(id) {}

    int packId = 0;
    PackageLayer* layer = nullptr;
};
