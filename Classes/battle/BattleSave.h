// The end of a battle the result and the reward dialogs share: their exit,
// rematch and save buttons, the save dialog with the request that keeps the
// fight's video, and the question shown when the user gives saving up.
#pragma once

#include "api/records/media.h"

class Dialog;
class GameSceneParam;
class SaveVideoDialog;
namespace cocos2d::ui {
class Layout;
}

namespace battle {

// What the give-up question's "common_return" answer leads back to.
enum class GiveUpReturn {
    kRewards,     // the reward dialog of the same result (the save dialog closes)
    kSaveDialog,  // the save dialog, still open under the question
};

// Exit (x 275), rematch (575) and save (875) at the height; the save button
// holds the focus. Save opens the save dialog and closes `owner`.
void addEndButtons(Dialog* owner, cocos2d::ui::Layout* panel, float y, const ptc::arena_score_entity& result,
                   GameSceneParam* param, GiveUpReturn giveUp);

// Opens the save dialog for the result: the default name, the price, the
// save request on its save button and the give-up question on its cancel
// button. Null when it cannot be built.
SaveVideoDialog* openSaveVideo(const ptc::arena_score_entity& result, GameSceneParam* param, GiveUpReturn giveUp);

// Sends the save request for the name; the answer decides what follows (a
// transfer failure nothing, -108 the not-enough-money dialog over the save
// dialog, anything else the server's message, the save dialog closed and the
// game left). Every answer has the account read again (the video's price
// is the service's to take); beyond that, an answer that finds the save
// dialog closed does nothing.
void sendSave(SaveVideoDialog* dialog, const ptc::arena_score_entity& result, const std::string& name);

}  // namespace battle
