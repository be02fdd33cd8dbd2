/*
 * Builds purchase requests for a charge point and turns the service's answer into something a
 * caller can act on. The request builders start from commonRequest() and add their own id, coupon
 * or receiver; forPurchase() and forVipPeriod() share setBoughtPoint() for the id and coupon. On
 * the way back, outcomeOf() sorts the result code, while boughtChargepoint() and gainedCoupons()
 * read the answer's records. Nothing is sent or stored here, but a request reflects the login and
 * scene at the moment it is built.
 */
#include "api/catalogue/ChargepointPurchase.h"

#include "core/Global.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"

namespace ptc {
namespace {

// What every purchase carries: the module, the action, the device and the
// login, and the place of purchase (the scene's JSON text, encoded here since
// the builder writes the key as it stands).
purchase_chargepoint::request commonRequest(const char* currency) {
    purchase_chargepoint::request request;
    request.set_m(purchase_chargepoint::kModule);
    request.set_a(purchase_chargepoint::kAction);
    UserProfile* profile = UserProfile::getInstance();
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    request.set_money(currency);
    request.set_odditional_info(UrlCodec::urlEncode(Global::getSceneJson()));
    return request;
}

const char* currencyWord(ChargepointPurchase::Currency currency) {
    return currency == ChargepointPurchase::Currency::Coin ? "coin" : "gold";
}

// A coupon id of 0 or -1 means none and stays out of the URL.
void setBoughtPoint(purchase_chargepoint::request& request, int chargepointId, int couponId) {
    request.set_chargepointid(chargepointId);
    if (couponId > 0) request.set_user_coupon_id(couponId);
}

}  // namespace

purchase_chargepoint::request ChargepointPurchase::forPurchase(const chargepoint_entity& point, Currency currency) {
    purchase_chargepoint::request request = commonRequest(currencyWord(currency));
    // With chargepoint_id 0 and id 7 the request names 7; with chargepoint_id 12 and id 7 it names
    // 12.
    setBoughtPoint(request, point.chargepoint_id() > 0 ? point.chargepoint_id() : point.id(), point.user_coupon_id());
    return request;
}

purchase_chargepoint::request ChargepointPurchase::forVipPeriod(const chargepoint_entity& point) {
    purchase_chargepoint::request request = commonRequest("gold");
    // With gold 3000 and less_gold 2400 the price charged is 2400, so an offer for 3000 does not
    // match below; with less_gold 0 the price is 3000.
    const int charged = point.less_gold() > 0 ? point.less_gold() : point.gold();
    // Stays -1 when no offer has the charged price, and setBoughtPoint() then leaves the coupon
    // out. When several offers share the price, the first in the list wins.
    int couponId = -1;
    for (const chargepoint_coupon_entity& offer : point.coupon()) {
        if (offer.gold() == charged) {
            couponId = offer.user_coupon_id();
            break;
        }
    }
    setBoughtPoint(request, point.chargepoint_id(), couponId);
    return request;
}

purchase_chargepoint::request ChargepointPurchase::forFriendTrial(const std::vector<chargepoint_entity>& points,
                                                                  int friendAccountId) {
    purchase_chargepoint::request request = commonRequest("gold");
    // The first element is the fallback if the loop finds no better one. An empty list gives null,
    // and the request then goes out without a charge point id being set. The pointer leads into
    // the caller's vector and is used only within this call.
    const chargepoint_entity* chosen = points.empty() ? nullptr : &points.front();
    for (const chargepoint_entity& point : points) {
        if (point.gold() > 0 && point.id() > 0) {
            chosen = &point;
            break;
        }
    }
    if (chosen) request.set_chargepointid(chosen->chargepoint_id());
    request.set_buy_type("try");
    request.set_to_account_id(friendAccountId);
    return request;
}

purchase_chargepoint::request ChargepointPurchase::forGift(const chargepoint_entity& point, int friendAccountId) {
    purchase_chargepoint::request request = commonRequest("gold");
    request.set_chargepointid(point.chargepoint_id());
    request.set_to_account_id(friendAccountId);
    return request;
}

ChargepointPurchase::Outcome ChargepointPurchase::outcomeOf(int ret) {
    // The codes that share a return need the same reaction from the caller. A code not listed
    // here, positive or negative, falls through to Refused.
    switch (ret) {
    case 0: return Outcome::Bought;
    case -108: return Outcome::BalanceTooLow;
    case 100000003: return Outcome::NeedsVip;
    case -600:
    case -121:
    case -120: return Outcome::GameNeedsVip;
    case -1024: return Outcome::LoginExpired;
    default: return Outcome::Refused;
    }
}

chargepoint_entity ChargepointPurchase::boughtChargepoint(const chargepoint_entity& point,
                                                          const purchase_chargepoint::response& answer) {
    // Works on a copy, so the caller's charge point keeps its old VIP times.
    chargepoint_entity bought = point;
    bought.set_vip_valid_time(static_cast<int64_t>(answer.account().vip_valid_time()));
    bought.set_svip_valid_time(static_cast<int64_t>(answer.account().svip_valid_time()));
    return bought;
}

std::string ChargepointPurchase::statisticsText(const chargepoint_entity& point, Currency currency, bool gift) {
    std::string text = currency == Currency::Coin ? "Coin" : "Gold";
    text += "-ChargepointID=" + std::to_string(point.chargepoint_id());
    if (gift) text += "-IsGift";
    return text;
}

const gain_coupon_entity* ChargepointPurchase::gainedCoupons(const purchase_chargepoint::response& answer) {
    const gain_coupon_entity& gained = answer.content().gain_coupon();
    // The pointer leads into the answer itself, so it must not be used after the answer is gone.
    // Callers have to test for null before opening anything.
    return gained.coupon().empty() ? nullptr : &gained;
}

}  // namespace ptc
