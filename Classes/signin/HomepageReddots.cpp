/*
 * Builds the red-dot request from the profile's device id and login token, sends it, and passes a
 * good answer on to the bookkeeping.
 */
#include "signin/HomepageReddots.h"

#include "api/account/RedDotBookkeeping.h"
#include "core/UserProfile.h"

ptc::get_reddot_list::request homepageReddotsRequest() {
    ptc::get_reddot_list::request request;
    request.set_m(ptc::get_reddot_list::kModule);
    request.set_a(ptc::get_reddot_list::kAction);
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    return request;
}

HttpGet* requestHomepageReddots() { return homepageReddotsRequest().send(onHomepageReddots, HTTP_REQUEST_TIMEOUT); }

void onHomepageReddots(int code, const std::string&, ptc::get_reddot_list::response* answer) {
    // The null test precedes ret(), so a call without a parsed answer ends here too.
    if (code != 0 || !answer || answer->ret() != 0) return;
    ptc::RedDotBookkeeping::applyHomePageAnswer(*answer);
}
