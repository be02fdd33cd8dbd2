/*
 * Stores a first mark for games and serials that a red-dot answer names, then announces the answer
 * to the home page. Reads go through a sentinel for absent marks, which keeps stored ones from
 * being overwritten. Marks are written before the events, so listeners run after that step.
 */
#include "api/account/RedDotBookkeeping.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCUserDefault.h"
#include "core/ReddotManager.h"
#include "core/Utils.h"

namespace ptc {

namespace {
// Must differ from any stored mark, or a kept mark would look absent and be overwritten.
constexpr int kNeverMarked = 2;
}

int RedDotBookkeeping::serialStatus(int gameId, int chargepointId) {
    const std::string key = Utils::format(ReddotManager::SerialOfGameStatusKey, gameId, chargepointId);
    return cocos2d::UserDefault::getInstance()->getIntegerForKey(key.c_str(), kNeverMarked);
}

void RedDotBookkeeping::markUnseen(const red_dot_list_entity& list) {
    auto* marks = ReddotManager::getInstance();
    for (const reddot_game_entity& game : list.type1()) {
        if (marks->getNewGameStatus(game.game_id()) == kNeverMarked) marks->setNewGameStatus(game.game_id(), false);
    }
    for (const reddot_serial_entity& serial : list.type3()) {
        // Skipping here also leaves the game-wide serial mark untouched when this serial is
        // already known.
        if (serialStatus(serial.game_id(), serial.chargepoint_id()) != kNeverMarked) continue;
        marks->setNewSerialStatusOfSerial(serial.game_id(), serial.chargepoint_id(), false);
        marks->setNewSerialStatus(serial.game_id(), false);
    }
}

void RedDotBookkeeping::applyHomePageAnswer(get_reddot_list::response& answer) {
    markUnseen(answer.red_dot_list());
    auto* events = cocos2d::Director::getInstance()->getEventDispatcher();
    events->dispatchCustomEvent(kHomePageEvent, &answer);
    events->dispatchCustomEvent(kHomePageTabEvent, &answer);
}

}  // namespace ptc
