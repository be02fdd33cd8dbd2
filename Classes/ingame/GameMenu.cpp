/*
 * Builds the in-game menu, fills its list according to the running game and closes it in two
 * stages. Close requests from the dialog, the list and the user-status event go through dismiss(),
 * whose callback is onCloseRequest(). That callback normally refuses and starts a slide-out
 * instead; the menu really goes once closeNow is set, by finishSlideOut() after the animation or
 * by finishClose() at once. The closing flag tells a first request from one that reverses a
 * slide-out in progress.
 */
#include "ingame/GameMenu.h"

#include <new>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GameCommands.h"
#include "ingame/GMenu.h"
#include "ingame/GameMenuBuy.h"
#include "ingame/GameMenuBuyExtend.h"
#include "ingame/GameMenuChatMessage.h"
#include "ingame/GameMenuContinue.h"
#include "ingame/GameMenuExit.h"
#include "ingame/GameMenuHackMagic.h"
#include "ingame/GameMenuInsertCoin.h"
#include "ingame/GameMenuMoveGame.h"
#include "ingame/GameMenuOperatorTip.h"
#include "ingame/GameMenuRoomManage.h"
#include "ingame/GameMenuRoomOperator.h"
#include "ingame/GameMenuSaveVideo.h"
#include "ingame/GameMenuSendKeys.h"
#include "ingame/GameMenuSetting.h"
#include "ingame/GameMenuSettingOpenKeyboard.h"
#include "lobby/GameSceneParam.h"
#include "speedtest/RegionManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

constexpr int kButtonB = 1005;
constexpr int kNameLength = 22;

// The engine's D-pad mapping counter is raised while the menu is shown and
// never goes below zero, however often a close is asked for.
void moveDpadCounter(int by) {
    int& counter = cocos2d::Controller::s_joystickMapDpadFlagRef;
    counter += by;
    // From 1, a close request gives 0; when finishClose() then passes through the dismiss callback
    // again, the result would be -1 and is held at 0.
    if (counter < 0) counter = 0;
}

// Positions are the sprite's lower left corner in the parent's coordinates. A missing frame yields
// null and simply leaves that icon out.
cocos2d::Sprite* addFrame(cocos2d::Node* parent, const char* frame, float x, float y) {
    auto* sprite = cocos2d::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(cocos2d::Vec2::ZERO);
    sprite->setPosition(cocos2d::Vec2(x, y));
    parent->addChild(sprite);
    return sprite;
}

cocos2d::ui::Text* addLabel(cocos2d::Node* parent, const std::string& text, const cocos2d::Color4B& colour, float x,
                            float y) {
    auto* label = cocos2d::ui::Text::create(text, "", 36);
    label->setTextColor(colour);
    label->setAnchorPoint(cocos2d::Vec2::ZERO);
    label->setPosition(cocos2d::Vec2(x, y));
    parent->addChild(label);
    return label;
}

} // namespace

GameMenu* GameMenu::create(cocos2d::Node* parent, GameSceneParam* gameParam) {
    return createNode<GameMenu>(parent, gameParam);
}

GameMenu::GameMenu(cocos2d::Node* parent, GameSceneParam* gameParam) : Dialog(parent), gameParam(gameParam) {
    setDismissOnBack(true);
    setDismissOnTouchOutside(true);
    setBackKeys({kButtonB});
    // Raising the counter here is the counterpart of the lowering in onCloseRequest().
    setShowCallback([](Dialog*) {
        moveDpadCounter(+1);
        UserProfile::getInstance()->setCustom_Is_Not_Show_GameMenu_Dialog(false);
        ui_thread::dispatch("gamescene_show_game_menu_action");
        return true;
    });
    // A false answer keeps the dialog open, which is what leaves time for the slide-out.
    setDismissCallback([this](Dialog*) { return onCloseRequest(); });
}

bool GameMenu::init() {
    if (!Dialog::init()) return false;
    setShadeType(0);
    buildPanel();
    // The list exists only after buildPanel(), so its callback can't be set earlier.
    list->setCloseCallback([this] { dismiss(); });
    auto* statusClick = cocos2d::EventListenerCustom::create("GAME_USER_STATUS_CLICK",
                                                             [this](cocos2d::EventCustom*) { dismiss(); });
    // Bound to this node, so the listener and its captured pointer end with the menu.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(statusClick, this);
    return true;
}

void GameMenu::buildPanel() {
    auto* panel = cocos2d::ui::ImageView::create("game_menu_background.png", cocos2d::ui::Widget::TextureResType::PLIST);
    panel->setScale9Enabled(true);
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(cocos2d::Size(kPanelWidth, 1080));
    panel->setTag(kPanelTag);
    // The dialog centres its content; the panel hangs from the left edge.
    setContent(panel);
    panel->setAnchorPoint(cocos2d::Vec2::ZERO);
    // One panel width left of the screen edge, out of sight. The open position is x 0, to which a
    // reversed slide-out returns.
    panel->setPosition(cocos2d::Vec2(-kPanelWidth, 0));

    // Without a game record the joystick icon is used.
    const bool keyboard = gameParam && gameParam->buildStartInfo().desc.inputDevice == 1;
    addFrame(panel, "game_start_icon.png", 90, 952);
    addFrame(panel, keyboard ? "game_keyboard_icon.png" : "game_joystick_icon.png", 90, 893);
    addFrame(panel, "game_server_icon.png", 90, 834);
    addFrame(panel, "game_menu_sperate.png", 90, 800);

    // The first icon's line says what the menu stands over: a game in play.
    addLabel(panel, Utils::getString("game_menu_playing"), cocos2d::Color4B::WHITE, 150, 949);
    const std::string name = gameParam ? Utils::truncateWithEllipsis(gameParam->getGameName(), kNameLength) : "";
    addLabel(panel, name, cocos2d::Color4B(35, 170, 55, 255), 150, 890);
    std::string server;
    // A room game brings its own region name. Otherwise the account's selected server is looked
    // up, and the label stays empty if no such region is found.
    if (gameParam && gameParam->isRoomGame()) {
        server = gameParam->getRegionName();
    } else if (auto region = RegionManager::getInstance()->findById(UserProfile::getInstance()->getAccountSelectServer())) {
        server = region->name();
    }
    addLabel(panel, server, cocos2d::Color4B(136, 142, 152, 255), 150, 830);

    // Wider than the panel: the sub-lists open to the right of the rows.
    auto* frame = cocos2d::ui::Layout::create();
    frame->setClippingEnabled(true);
    frame->setContentSize(cocos2d::Size(1920, 700));
    frame->setAnchorPoint(cocos2d::Vec2(0, 1));
    // Anchored by its top left corner, the 700-high frame covers y 100 to 800 of the panel and
    // clips rows outside that band.
    frame->setPosition(cocos2d::Vec2(90, 800));
    panel->addChild(frame);

    list = GMenu::create(nullptr);
    // Starting at x 90, the rows end at 711, just inside the 713-wide panel.
    list->setContentSize(cocos2d::Size(621, 700));
    list->setAnchorPoint(cocos2d::Vec2::ZERO);
    list->setPosition(cocos2d::Vec2::ZERO);
    frame->addChild(list);
    fillList();
    // Comes after fillList(), when the rows to be linked are in the list.
    list->linkFocusRing();
}

// The order of the calls is the order of the rows. A game with none of the special flags gets
// eight: continue, buy, operator tip, settings, chat message, open keyboard, move game and exit.
void GameMenu::fillList() {
    // The other entries are chosen by, or built with, the game record, so without one only these
    // two remain.
    if (!gameParam) {
        list->addItem(GameMenuContinue::create());
        list->addItem(GameMenuExit::create());
        return;
    }
    const GameSceneParam& game = *gameParam;
    const bool room = game.isRoomGame();
    const bool coin = game.isCategoryTwo();
    const bool serial = game.isChargepointPlay();
    if (game.isShareMode()) list->addItem(GameMenuSendKeys::create());
    list->addItem(GameMenuContinue::create());
    // At most one paying row is added, and the order of the tests matters: a coin game gets the
    // coin row even in a room, and a room game gets the ordinary buy row even in chargepoint play.
    // A chargepoint game outside a room gets the extension row until it is bought, then none.
    if (coin) {
        list->addItem(GameMenuInsertCoin::create(gameParam));
    } else if (room || !serial) {
        list->addItem(GameMenuBuy::create(gameParam));
    } else if (!game.isChargepointBought()) {
        list->addItem(GameMenuBuyExtend::create(gameParam));
    }
    if (room) {
        list->addItem(GameMenuRoomOperator::create());
        list->addItem(GameMenuRoomManage::create(gameParam));
    } else {
        list->addItem(GameMenuOperatorTip::create());
    }
    list->addItem(GameMenuSetting::create(gameParam));
    list->addItem(GameMenuChatMessage::create());
    if (game.hasCheatMenu() && !serial) list->addItem(GameMenuHackMagic::create(gameParam));
    if (game.canRecordVideo()) list->addItem(GameMenuSaveVideo::create(gameParam));
    if (!coin) list->addItem(GameMenuSettingOpenKeyboard::create());
    list->addItem(GameMenuMoveGame::create());
    list->addItem(GameMenuExit::create());
}

// Answers true only when closeNow is set. Otherwise the first request starts the slide-out, and
// another one before it ends slides the panel back to x 0 and clears closing, so the next request
// starts afresh.
bool GameMenu::onCloseRequest() {
    moveDpadCounter(-1);
    if (*closeNow) return true;
    cocos2d::Node* panel = getContent();
    if (panel) {
        if (closing) {
            // A second request during the slide-out: the player changed his mind.
            panel->stopAllActions();
            panel->runAction(cocos2d::MoveTo::create(kSlideSeconds, cocos2d::Vec2::ZERO));
            closing = false;
        } else {
            closing = true;
            // Stops whatever movement is still running, such as the return from a reversed close,
            // so that two moves don't pull at the panel together.
            panel->stopAllActions();
            bool otherDialog = false;
            if (auto* scene = cocos2d::Director::getInstance()->getRunningScene()) {
                NodeUtils::forEachChild(scene, [&otherDialog](cocos2d::Node* node) {
                    // The menu is a Dialog too and must not count itself, or the slide-out would
                    // never be used.
                    if (dynamic_cast<Dialog*>(node) && !dynamic_cast<GameMenu*>(node)) otherDialog = true;
                }, true);
            }
            if (otherDialog) {
                // An entry opened a dialog of its own: the menu goes at once
                // rather than sliding out behind it.
                finishClose();
            } else {
                // The panel's action ends with the dialog; a reversed
                // slide-out is stopped before it gets here.
                panel->runAction(cocos2d::Sequence::createWithTwoActions(
                    cocos2d::MoveTo::create(kSlideSeconds, cocos2d::Vec2(-kPanelWidth, 0)),
                    cocos2d::CallFunc::create([this] { finishSlideOut(); })));
            }
        }
    }
    // finishClose() may already have taken the menu down by this point; this block uses no member
    // and should stay that way.
    if (auto* data = ZervaEventData::create(GameEvents::kClearKeyCode, 0)) {
        ui_thread::dispatch(GameEvents::kCommandEvent, data);
    }
    // Refuses this request: either a slide is under way, or the nested dismiss() in finishClose()
    // has already been answered with true.
    return false;
}

// Last step of an uninterrupted slide-out. It removes the dialog directly instead of going through
// dismiss() and its callback again.
void GameMenu::finishSlideOut() {
    *closeNow = true;
    if (gameParam) gameParam->setGlobalMenuVisible(false);
    // Inside the panel's own last step: remove without stopping the action
    // that is running this call.
    showing = false;
    removeNow(false);
}

// closeNow has to be set before dismiss(), which calls onCloseRequest() again. Were it still
// false, that call would find closing true and slide the panel back in.
void GameMenu::finishClose() {
    *closeNow = true;
    if (gameParam) gameParam->setGlobalMenuVisible(false);
    dismiss();
}
