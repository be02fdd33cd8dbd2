/*
 * Fills the pay-order requests of three payment services from one charge point. The public
 * builders differ only in request type, module, action and whether the account id is sent;
 * forScene() does the rest, taking the id from orderedChargepointId() and the price text from
 * priceText(). The requests are returned unsent.
 */
#include "api/catalogue/PayOrderRequest.h"

#include <cstdio>

#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"

namespace ptc {
namespace {

enum class AccountKey { Sent, Absent };

// The three order requests have the same keys; one fill serves them all.
template <class Request>
Request forScene(const char* module, const char* action, const chargepoint_entity& point,
                 const std::string& scenePrice, AccountKey account) {
    Request request;
    request.set_m(module);
    request.set_a(action);
    UserProfile* profile = UserProfile::getInstance();
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    const int chargepointId = PayOrderRequest::orderedChargepointId(point);
    // Three cases: without an id the scene's amount is sent; with id 12 and rmb 1990 the price is
    // "19.90"; with id 12 and rmb 0 no price is set, and the order rests on the id alone.
    if (chargepointId == 0) {
        request.set_price(scenePrice);
    } else if (point.rmb() > 0) {
        request.set_price(PayOrderRequest::priceText(point.rmb()));
    }
    if (account == AccountKey::Sent) request.set_account_id(std::to_string(MyUser::getAccountId()));
    if (chargepointId > 0) request.set_chargepoint_id(chargepointId);
    if (point.user_coupon_id() > 0) request.set_user_coupon_id(point.user_coupon_id());
    if (point.to_account_id() > 0) request.set_to_account_id(point.to_account_id());
    // The scene's JSON text is free text; the builder writes this key as it
    // stands, so it is encoded here.
    request.set_odditional_info(UrlCodec::urlEncode(Global::getSceneJson()));
    request.set_is_phone(0);
    return request;
}

}  // namespace

std::string PayOrderRequest::priceText(int rmb) {
    char text[32];
    // The divisor is 100.0 because integer division would drop the hundredths: 1990 / 100 is 19.
    // The longest int result, "-21474836.48", has 12 characters and fits the buffer.
    std::snprintf(text, sizeof text, "%.2f", rmb / 100.0);
    return text;
}

int PayOrderRequest::orderedChargepointId(const chargepoint_entity& point) {
    // Zero and negative ids count as absent in both fields, so the result is never negative.
    // forScene() relies on this when it treats 0 as the only "no id" value.
    if (point.chargepoint_id() >= 1) return point.chargepoint_id();
    if (point.id() >= 1) return point.id();
    return 0;
}

getQQpayOrderInfo::request PayOrderRequest::qqWallet(const chargepoint_entity& point, const std::string& scenePrice) {
    return forScene<getQQpayOrderInfo::request>(getQQpayOrderInfo::kModule, getQQpayOrderInfo::kAction, point,
                                                scenePrice, AccountKey::Sent);
}

get_alipay_json::request PayOrderRequest::alipay(const chargepoint_entity& point, const std::string& scenePrice) {
    return forScene<get_alipay_json::request>(get_alipay_json::kModule, get_alipay_json::kAction, point, scenePrice,
                                              AccountKey::Absent);
}

get_wxpay::request PayOrderRequest::wechat(const chargepoint_entity& point, const std::string& scenePrice) {
    return forScene<get_wxpay::request>(get_wxpay::kModule, get_wxpay::kAction, point, scenePrice, AccountKey::Sent);
}

}  // namespace ptc
