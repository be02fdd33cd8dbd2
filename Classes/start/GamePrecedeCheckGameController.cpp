/*
 * Passes at once in input mode 0 or with a controller connected; otherwise it fetches the
 * account's user record and shows a tip with a picture from it. The work is posted to the UI
 * thread, so Do can return before the result is known, and the copied Reporter carries that result
 * through the callbacks.
 */
#include "start/GamePrecedeCheckGameController.h"

#include <memory>
#include <string>

#include "api/records/calls_social.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "detail/GameDetailNoGamePadDialog.h"
#include "gamepad/JoystickManager.h"
#include "lobby/PrecedeParam.h"
#include "ui/FocusManager.h"

namespace {

// The first played game's picture of the first user, or none.
std::string playedGamePicture(const ptc::GetUserInfo::response& answer) {
    // front() needs a non-empty user list; the request callback checks that before calling.
    const ptc::userinfo& user = answer.users_info().front();
    return user.history_games().empty() ? std::string() : user.history_games().front().title_pic();
}

}  // namespace

void GamePrecedeCheckGameController::Do(PrecedeParam* param) {
    const int accountId = param->get(kKey).asInt();
    const Reporter done = reporter();
    // The input mode and the seats belong to the UI thread.
    ui_thread::post([accountId, done] {
        if (FocusManager::getInputMode() == 0 || JoystickManager::getInstance()->getControllerCount() > 0) {
            done(true);
            return;
        }
        ptc::GetUserInfo::request request;
        fillRequestIdentity(request, "User", "get_users_info");
        request.set_account_ids(std::to_string(accountId));
        request.set_extra("h");
        auto* sent = request.send(
            [done](int code, const std::string&, ptc::GetUserInfo::response* answer) {
                // The null test comes before the answer is read. A failed lookup ends the start
                // instead of skipping the tip.
                if (code != 0 || !answer || answer->ret() != 0 || answer->users_info().empty()) {
                    done(false);
                    return;
                }
                GameDetailNoGamePadDialog* tip =
                    GameDetailNoGamePadDialog::create(nullptr, playedGamePicture(*answer), [done] { done(true); });
                if (!tip) {
                    done(false);
                    return;
                }
                // Closed without starting: the start ends instead of waiting for good.
                tip->setDismissCallback([done](Dialog*) {
                    // Going on has already reported true, so the dismissal must not report false
                    // after it.
                    if (!done.isDone()) done(false);
                    return true;
                });
                tip->show();
            },
            HTTP_REQUEST_TIMEOUT);
        // Without a request there is no answer to wait for, so the failure is reported here.
        if (!sent) done(false);
    });
}
