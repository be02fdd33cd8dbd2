/*
 * Asks the service whether a game start may use H.265 and records the verdict before the start
 * goes on. run() posts the work to the UI thread, checkRequest() describes the start and the
 * decoder, and allowedBy() judges the answer.
 */
#include "api/social/HevcCheck.h"

#include <utility>

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/CCUserDefault.h"
#include "core/Global.h"
#include "api/social/CommonKeys.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"

namespace ptc {

int HevcCheck::decoderType() {
    if (UserProfile::getInstance()->getCustomVRMode() == 2) return 2;
    return cocos2d::UserDefault::getInstance()->getIntegerForKey("UserProfile_OptionDecoderType", 0);
}

GetCanUseHevc::request HevcCheck::checkRequest(const Start& start) {
    auto request = withCommonKeys<GetCanUseHevc::request>(GetCanUseHevc::kModule, GetCanUseHevc::kAction);
    request.set_gameid(start.gameId);
    request.set_regionid(start.regionId);
    request.set_gamemode(start.gameMode);
    request.set_inputdevice(kInputDevice);
    request.set_gamepayment(start.gamePayment);
    if (start.gsId > 0) request.set_gs_id(start.gsId);
    request.set_decode_type(decoderType());
    return request;
}

bool HevcCheck::allowedBy(int code, const GetCanUseHevc::response* answer) {
    if (code != 0 || !answer) return false;
    // Tested before the data: with ret 5 the result is true even if can_use_hevc is 0.
    if (answer->ret() != 0) return true;
    return answer->data().can_use_hevc() == 1;
}

void HevcCheck::run(const Start& start, std::function<void()> then) {
    ui_thread::post(
        [start, then = std::move(then)] {
            checkRequest(start).send(
                [then](int code, const std::string&, GetCanUseHevc::response* answer) {
                    // Must come before the continuation, which may read the permission as soon as
                    // it runs.
                    Global::setCanUseHevc(allowedBy(code, answer));
                    if (then) then();
                },
                HTTP_REQUEST_TIMEOUT);
        });
}

}  // namespace ptc
