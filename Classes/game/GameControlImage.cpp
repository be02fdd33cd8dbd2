/*
 * Covers the screen while a game starts and goes away by being hidden, so the node's visibility
 * doubles as the record of whether it still waits for an input. State notifications reach
 * onStateFlag, which switches the two indicators or hides the cover outright, while keyboard, pad
 * and touch all meet in takeFirstInput. The tips run apart from this: once the server's answer is
 * in, exitTip and enterNextTip start each other through node actions, given at least two tips.
 */
#include "game/GameControlImage.h"

#include <cstring>
#include <new>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "api/CallPipeline.h"
#include "api/records/calls_media.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCEventListenerTouch.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "game/GameTip.h"
#include "lobby/GameSceneParam.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/UIButton.h"

using namespace cocos2d;

namespace {

constexpr int kRunning = 2;
constexpr int kPadX = 1007;
constexpr long long kLargeSaveMegabytes = 100;
const Vec2 kTipAt(30, 60);
const Color3B kPressAnyKeyColour(255, 244, 66);

// The wait falls between the two fades, so it is spent invisible: forever(0.2f, 1.0f, 0.2f)
// repeats every 1.4 s and hides the node fully for 1 s of that.
Action* forever(float fadeOut, float wait, float fadeIn) {
    return RepeatForever::create(Sequence::create(FadeOut::create(fadeOut), DelayTime::create(wait),
                                                  FadeIn::create(fadeIn), nullptr));
}

} // namespace

GameControlImage* GameControlImage::create(GameSceneParam* param) {
    return createNode<GameControlImage>(param);
}

bool GameControlImage::init() {
    if (!AnyImageView::init()) return false;
    // Has to come before the size: a widget that still adapts to its content takes its picture's
    // size instead of the one given.
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(1920, 1080));

    pressAnyKey = Label::createWithSystemFont(Utils::getString("game_press_any_key"), "", 32);
    pressAnyKey->setColor(kPressAnyKeyColour);
    pressAnyKey->setPosition(Vec2(1700, 65));
    pressAnyKey->setVisible(false);
    addChild(pressAnyKey);

    loadingLogo = Sprite::createWithSpriteFrameName("game_loading_logo.png");
    if (loadingLogo) {
        loadingLogo->setPosition(Vec2(1800, 65));
        loadingLogo->runAction(forever(1.0f, 0.25f, 1.0f));
        addChild(loadingLogo);
    }

    requestTips();
    listen();
    return true;
}

void GameControlImage::loadPicture(const std::string& address) {
    picture = address;
    if (!address.empty()) loadImage(address, nullptr, true);
}

// ---- Tips ----------------------------------------------------------------------

void GameControlImage::requestTips() {
    ptc::game_tips::request request;
    fillRequestIdentity(request, "Tips", "get_tip");
    request.set_gameid(param ? param->buildStartInfo().desc.gameId : 0);
    // The scene may drop the picture before the answer comes: the answer
    // then finds it gone and does nothing.
    request.send(
        [this, alive = alive.share()](int code, const std::string&, ptc::game_tips::response* answer) {
            if (!*alive || code != 0 || !answer || answer->ret() != 0) return;
            std::vector<std::string> contents;
            for (const ptc::tip_entity& tip : answer->tip_data()) contents.push_back(tip.content());
            onTips(0, contents);
        },
        HTTP_REQUEST_TIMEOUT);
}

void GameControlImage::onTips(int, const std::vector<std::string>& contents) {
    for (const std::string& content : contents) {
        GameTip* tip = GameTip::create(content);
        if (!tip) continue;
        tip->setAnchorPoint(Vec2(0.0f, 0.5f));
        tip->setPosition(kTipAt);
        tip->setVisible(tips.empty());
        addChild(tip);
        tips.push_back(tip);
    }
    // A single tip starts no rotation and simply stays. The first of several skips the entry and
    // goes straight to its 5 s stay.
    if (tips.size() > 1) exitTip(tips[0]);
}

// Each tip comes in over 2 s, stays 5 s and leaves over 2 s while the next
// one comes in: a new tip every 7 s.
void GameControlImage::exitTip(GameTip* tip) {
    tip->setPosition(kTipAt);
    tip->runAction(Sequence::create(
        DelayTime::create(static_cast<float>(kTipSeconds)), CallFunc::create([this] { enterNextTip(); }),
        Spawn::createWithTwoActions(MoveBy::create(kTipMoveSeconds, Vec2(0, 120)), FadeOut::create(kTipMoveSeconds)),
        Hide::create(), nullptr));
}

void GameControlImage::enterNextTip() {
    if (tips.size() < 2) return;
    currentTip = (currentTip + 1) % static_cast<int>(tips.size());
    GameTip* tip = tips[static_cast<size_t>(currentTip)];
    tip->stopAllActions();
    // Starts 60 below the resting place, the distance MoveBy covers, so the entry ends at kTipAt's
    // y of 60. An earlier exit has left the tip 120 above it.
    tip->setPosition(Vec2(kTipAt.x, 0));
    tip->setVisible(true);
    // The zero-length fade makes the tip transparent first: one that has not left before was never
    // faded out and would show before FadeIn begins.
    tip->runAction(Sequence::create(
        FadeTo::create(0.0f, 0),
        Spawn::createWithTwoActions(MoveBy::create(kTipMoveSeconds, Vec2(0, 60)), FadeIn::create(kTipMoveSeconds)),
        CallFunc::create([this, tip] { exitTip(tip); }), nullptr));
}

// ---- States and input -------------------------------------------------------------

void GameControlImage::listen() {
    // Scene graph priority ties these listeners to the node: the dispatcher drops them with it, so
    // the lambdas can hold a bare this.
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(Global::GLOBAL_EVENTCUSCOMNAME,
                                    [this](EventCustom* e) { onStateFlag(static_cast<const char*>(e->getUserData())); }),
        this);

    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* event) {
        // Runs first even for a held key: the cover goes either way, and the query only decides
        // whether the release is passed on.
        if (!takeFirstInput()) return;
        // A key the game holds goes on to be released there.
        if (heldKey && heldKey(key)) return;
        event->stopPropagation();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, this);

    auto* pad = EventListenerController::create();
    pad->onKeyDown = [this](Controller*, int, Event* event) {
        if (takeFirstInput()) event->stopPropagation();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(pad, this);

    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](Touch*, Event* event) {
        // Stopping the event keeps the touch that removed the cover from the listeners behind it.
        if (takeFirstInput()) event->stopPropagation();
        return false; // never claims the touch
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);
}

void GameControlImage::onStateFlag(const char* flag) {
    if (!flag) return;
    if (std::strcmp(flag, Global::GLOBAL_GAMESTATEFLAG) == 0) {
        if (Global::getGameState() == kRunning) {
            if (param && param->isBattle() && param->getGsInfoInt() == 1) {
                setVisible(false);
                return;
            }
            if (loadingLogo) loadingLogo->setVisible(false);
            pressAnyKey->setVisible(true);
            // Should the flag arrive again while the game runs, a second blink would otherwise run
            // on top of the first.
            pressAnyKey->stopAllActions();
            pressAnyKey->runAction(forever(0.2f, 1.0f, 0.2f));
        } else {
            if (loadingLogo) loadingLogo->setVisible(true);
            pressAnyKey->stopAllActions();
            pressAnyKey->setVisible(false);
        }
    } else if (std::strcmp(flag, Global::GLOBAL_OBSERVESTATEFLAG) == 0 && Global::getOvserveState() == kRunning) {
        setVisible(false);
    }
}

bool GameControlImage::takeFirstInput() {
    if (Global::getGameState() != kRunning && Global::getOvserveState() != kRunning) return false;
    // Hiding the node does not silence its listeners, so this test is what lets later inputs
    // through to the game.
    if (!isVisible()) return false;
    setVisible(false);
    checkLargeSave();
    return true;
}

void GameControlImage::checkLargeSave() {
    // An input that comes while only observing runs ends here without using up the check.
    if (largeSaveChecked || Global::getGameState() != kRunning) return;
    // Set before the size is looked at, so a small save counts as checked too and the notice
    // cannot come twice.
    largeSaveChecked = true;
    const long long bytes = param ? param->getChosenSaveSize() : 0;
    // Integer division drops the remainder: 105000000 bytes give 100 and pass silently, and the
    // notice starts at 101 full megabytes, 105906176 bytes.
    const long long megabytes = bytes / 1024 / 1024;
    if (megabytes <= kLargeSaveMegabytes) return;
    auto* notice = DialogMessage::create(nullptr);
    if (!notice) return;
    notice->setDismissOnTouchOutside(false);
    notice->setMessage(Utils::formatLocalized("game_save_very_large_tips", megabytes));
    notice->addButton(Utils::getString("game_menu_ax_sure"), [notice](Ref*) { dismissLater(notice); }, true);
    // A presses the focused (only) button; X presses it too.
    auto* pad = EventListenerController::create();
    pad->onKeyUp = [notice](Controller*, int key, Event*) {
        if (key == kPadX) dismissLater(notice);
    };
    notice->setControllerListener(pad);
    notice->show();
}
