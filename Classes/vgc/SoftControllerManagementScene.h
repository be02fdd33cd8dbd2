#pragma once

#include "2d/CCLayer.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class VGCThumbnail;

// The page on which the user manages his controller layouts outside a
// game: the layouts by name with a "new" row, a preview of the selected
// one, and delete, rename and edit. Picking a row makes that layout the one
// the controller draws in games; every selection and rename uploads the
// list.
class SoftControllerManagementScene : public ZervaScene {
public:
    static SoftControllerManagementScene* create();
    bool init() override;
};

// All of the page's content.
class SCFLayer : public cocos2d::Layer {
public:
    static constexpr float kPreviewX = 657.0f;
    static constexpr float kPreviewY = 872.0f;

    static SCFLayer* create();
    bool init() override;
    void onEnter() override;
    void update(float delta) override;

    cocos2d::ui::ListView* getList() const { return list; }
    VGCThumbnail* getPreview() const { return preview; }

    // The three buttons.
    void onDelete();
    void onRename();
    void onEdit();

private:
    void buildList();
    void showPreview(const std::string& name);

    cocos2d::ui::ListView* list = nullptr;
    VGCThumbnail* preview = nullptr;
};
