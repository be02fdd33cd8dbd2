/*
 * Shows the number, the waiting picture or neither, all driven by one field: `seconds` is a
 * running count from 0 up and a state below 0. Lobby events change it through setSeconds or stop
 * it directly, while the one-second tick lowers a count or, before one, checks whether both seats
 * are filled.
 */
#include "battle/GameBattleCountDown.h"

#include <new>

#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "base/CCEventCustom.h"
#include "battle/BattleParts.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "lobby/GameSceneParam.h"
#include "tarnix/lobby/GlsRecords.h"

namespace {

constexpr const char* kTickKey = "GAME_BATTLE_COUNTDOWN_TICK";

}  // namespace

GameBattleCountDown* GameBattleCountDown::create(GameSceneParam* param) {
    return createNode<GameBattleCountDown>(param);
}

GameBattleCountDown::GameBattleCountDown(GameSceneParam* param) : param(param), onStack(this) {}

GameBattleCountDown::~GameBattleCountDown() = default;

bool GameBattleCountDown::init() {
    if (!Layout::init()) return false;
    setTouchEnabled(false);
    setFocusEnabled(false);
    setContentSize(cocos2d::Size(1920, 1080));

    const std::vector<int> place = param->getBattlePosition().pos().countdown();
    // A place with fewer than two numbers leaves both pictures null, hence the null checks
    // elsewhere; the count itself still runs.
    if (place.size() >= 2) {
        const cocos2d::Vec2 at(static_cast<float>(place[0]), static_cast<float>(place[1]));
        numberLabel = cocos2d::LabelAtlas::create("0", "image/gamecountdownnumber.png", 52, 75, '0');
        if (numberLabel) {
            numberLabel->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
            numberLabel->setPosition(at);
            numberLabel->setVisible(false);
            addChild(numberLabel);
        }
        waitImage = cocos2d::Sprite::createWithSpriteFrameName("game_battle_wait_other.png");
        if (waitImage) {
            waitImage->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
            waitImage->setPosition(at);
            waitImage->setVisible(false);
            addChild(waitImage);
        }
    }
    // The field's default, kStopped, would keep update from ever looking at the seats; kCreated
    // makes the first tick do so.
    seconds = kCreated;
    show(false, true);

    // The lobby counts whether or not the game is on the screen: a count
    // begun or run under a page stands where the lobby's is as it comes back.
    onStack.listen(GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
        auto* data = static_cast<GLSEventData*>(event->getUserData());
        if (!data) return;
        if (data->code == battle::kLobbyCountdown && data->data) {
            setSeconds(static_cast<const Tarnix::GlsIntPair*>(data->data)->second);
        } else if (data->code == battle::kLobbyCountdownStop) {
            seconds = kStopped;
            show(false, false);
        }
    });
    // This timer is what calls update. Running scheduleUpdate as well would lower the count on
    // every frame.
    onStack.schedule([this](float dt) { update(dt); }, 1.0f, kTickKey);
    return true;
}

void GameBattleCountDown::show(bool number, bool wait) {
    if (numberLabel) numberLabel->setVisible(number);
    if (waitImage) waitImage->setVisible(wait);
}

void GameBattleCountDown::update(float) {
    if (seconds == kCreated || seconds == kWaiting) {
        if (!param->getPlayer(0).isValid() || !param->getPlayer(1).isValid()) {
            seconds = kWaiting;
            show(false, true);
        } else {
            // Once both seats are filled they are not looked at again, unless setSeconds brings a
            // waiting value back.
            seconds = kStopped;
            show(false, false);
        }
        return;
    }
    if (seconds >= 0) {
        --seconds;
        // The step from 0 to -1 lands on kStopped and writes no text, so the label never shows a
        // negative number.
        if (seconds >= 0 && numberLabel) numberLabel->setString(Utils::format("%02d", seconds));
    }
}

void GameBattleCountDown::setSeconds(int value) {
    // Values below -1 mean waiting and, like a stop, take effect even in the middle of a count.
    if (value < kStopped) {
        seconds = value;
        show(false, true);
    } else if (value == kStopped) {
        seconds = kStopped;
        show(false, false);
    } else if (seconds < 0) {
        // A count that runs is never restarted by a later value.
        seconds = value + 1;
        // The direct update call takes the extra one back: a value of 10 sets 11, which update
        // lowers to 10 and writes at once, without waiting for the next tick.
        show(true, false);
        update(-1.0f);
    }
}
