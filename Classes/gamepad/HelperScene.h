#pragma once

#include <memory>

#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

// How to play with a phone as a gamepad: the explanation picture (with the
// service's shop area, except on TV boxes), a dialog with the QR code of the
// phone app's download page and one with the QR code of this client's phone
// server.
class HelperScene : public ZervaScene {
public:
    // In design coordinates: where the explanation picture shows the shop.
    static const cocos2d::Rect kShopArea;

    static HelperScene* create();

    bool init() override;
    void onEnter() override;

    cocos2d::ui::Button* getConnectButton() const { return connectButton; }
    cocos2d::ui::Button* getDownloadButton() const { return downloadButton; }

private:
    friend struct CreateNodeAccess;
    HelperScene() = default;
    ~HelperScene() override;

    void openDownloadDialog();
    void openConnectDialog();

    cocos2d::ui::ImageView* logo = nullptr;
    cocos2d::ui::Button* connectButton = nullptr;
    cocos2d::ui::Button* downloadButton = nullptr;
    std::shared_ptr<cocos2d::Rect> shopArea;
};
