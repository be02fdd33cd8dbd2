/*
 * Builds the page that explains how to play with a phone and leads on to its two dialogs. init()
 * lays out the picture, the shop touch area, the buttons and the key hints, and onEnter() moves
 * the focus to the connect button. Either button creates its dialog with this scene as parent and
 * hands it to showFullScreen(), which gives both the same ways to be dismissed.
 */
#include "gamepad/HelperScene.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCTouch.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "gamepad/GamepadPageParts.h"
#include "gamepad/HelperQRDialog.h"
#include "gamepad/ZervaTaoBaoDialog.h"
#include "platform/System.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

#include <glog/logging.h>

#include <new>

using cocos2d::Vec2;

namespace {
constexpr const char* kExplanation = "image/helper_content.webp";
constexpr const char* kExplanationWithoutShop = "image/helper_content_notaobao_code.webp";
constexpr float kTitleY = 994;
constexpr int kTitleFontSize = 40;
constexpr float kButtonsY = 140;
// The key hints hang from y 90 below the buttons' middle at 140: buttons of
// this height end above the hints instead of standing over them.
constexpr float kButtonsHeight = 96;
constexpr int kReportOpened = 39;
} // namespace

// Covers x 1221 to 1621 and y 363 to 763, with y counted from the bottom.
const cocos2d::Rect HelperScene::kShopArea(1221, 363, 400, 400);

HelperScene* HelperScene::create() {
    return createNode<HelperScene>();
}

HelperScene::~HelperScene() { LOG(INFO) << "HelperScene::~HelperScene"; }

bool HelperScene::init() {
    if (!ZervaScene::init()) {
        return false;
    }
    // The page draws its own background.
    setBackgroundVisible(false);
    GamepadPageParts::addBackground(this, GamepadPageParts::kPageBackground, &logo);

    // Decides both the picture and the touch handler, so the picture without the shop never opens
    // the shop page.
    const bool tvBox = Utils::isTvBoxChannel();
    auto* explanation = cocos2d::ui::ImageView::create(tvBox ? kExplanationWithoutShop : kExplanation);
    const cocos2d::Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    const Vec2 origin = cocos2d::Director::getInstance()->getVisibleOrigin();
    explanation->setPosition(Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    addChild(explanation);

    GamepadPageParts::addBackAndTitle(this, Utils::getString("helper_title"), kTitleY, kTitleFontSize,
                                      cocos2d::Color4B(200, 200, 200, 255));

    // Only where the touch ends counts: a press that wanders into the shop
    // area opens it too.
    shopArea = std::make_shared<cocos2d::Rect>(kShopArea);
    auto* touch = cocos2d::EventListenerTouchOneByOne::create();
    // Must return true: cocos2d sends onTouchEnded only to a listener that claimed the touch when
    // it began.
    touch->onTouchBegan = [](cocos2d::Touch*, cocos2d::Event*) { return true; };
    std::shared_ptr<cocos2d::Rect> area = shopArea;
    // Holds its own share of the rectangle instead of capturing the scene.
    touch->onTouchEnded = [area, tvBox](cocos2d::Touch* t, cocos2d::Event*) {
        if (!tvBox && area->containsPoint(t->getLocation())) System::openShopPage();
    };
    // Ties the listener to this node, so it is removed along with the scene.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

    downloadButton = GamepadPageParts::makeButton(Utils::getString("helper_down_helper_title"), kButtonsHeight);
    // Anchored at the left middle, so x is the button's left edge. A height of 96 around y 140
    // spans 92 to 188, just clear of the hints that hang from 90.
    downloadButton->setAnchorPoint(Vec2(0, 0.5f));
    downloadButton->setPosition(Vec2(200, kButtonsY));
    downloadButton->addClickEventListener([this](cocos2d::Ref*) { openDownloadDialog(); });
    addChild(downloadButton);

    connectButton = GamepadPageParts::makeButton(Utils::getString("helper_cantconnect"), kButtonsHeight);
    connectButton->setAnchorPoint(Vec2(0, 0.5f));
    connectButton->setPosition(Vec2(687, kButtonsY));
    connectButton->addClickEventListener([this](cocos2d::Ref*) { openConnectDialog(); });
    addChild(connectButton);

    page_header::addKeyHints(this, {1004, 1005, 1016});
    setBackEnabled(true);
    Utils::reportAction(kReportOpened, "");
    return true;
}

void HelperScene::onEnter() {
    ZervaScene::onEnter();
    // Done on each entry and not in init(), so the focus returns to this button whenever the scene
    // comes back on stage.
    FocusManager::setFocus(connectButton);
}

namespace {
void showFullScreen(Dialog* dialog) {
    // Dialog creation can fail and give null; the click then does nothing.
    if (!dialog) return;
    dialog->setShadeType(Dialog::kShadePicture);
    dialog->setDismissOnBack(true);
    dialog->setBackKeys({1005});
    dialog->setDismissOnTouchOutside(true);
    dialog->show();
}
} // namespace

void HelperScene::openDownloadDialog() { showFullScreen(ZervaTaoBaoDialog::create(this)); }

void HelperScene::openConnectDialog() { showFullScreen(HelperQRDialog::create(this)); }
