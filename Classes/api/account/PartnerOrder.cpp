/*
 * Fills order and key requests for partner payments and picks a partner's entry from the pay
 * configuration. Both order builders start from orderBase, which sets the caller's identity,
 * channel and scene, and then add what is bought. The two key calls share one template because
 * their request types differ but take the same setters. Nothing is sent here; the caller gets the
 * filled request.
 */
#include "api/account/PartnerOrder.h"

#include "api/catalogue/PayOrderRequest.h"
#include "core/UrlCodec.h"

namespace ptc {

namespace {

Get_Order_Data::request orderBase(const PartnerOrder::Caller& caller) {
    Get_Order_Data::request request;
    request.set_m(Get_Order_Data::kModule);
    request.set_a(Get_Order_Data::kAction);
    request.set_deviceid(caller.deviceId);
    request.set_logintoken(caller.loginToken);
    request.set_account_id(caller.accountId);
    request.set_pay_channel(caller.channelName);
    // The scene JSON is encoded here, so callers must pass it raw; text encoded beforehand would
    // be encoded twice.
    request.set_odditional_info(UrlCodec::urlEncode(caller.sceneJson));
    return request;
}

}  // namespace

Get_Order_Data::request PartnerOrder::forChargepoint(const chargepoint_entity& point, std::string& priceText,
                                                     const Caller& caller) {
    Get_Order_Data::request request = orderBase(caller);
    if (point.chargepoint_id() > 0) {
        request.set_chargepoint_id(point.chargepoint_id());
        // An id of 7 with rmb 1999 sends "19.99" and overwrites the caller's priceText. With rmb 0
        // the id goes alone: no price is set and priceText keeps its old text.
        if (point.rmb() > 0) {
            // From the hundredths exactly: a single-precision division drifts
            // by a cent for large prices.
            priceText = PayOrderRequest::priceText(point.rmb());
            request.set_price(priceText);
        }
    } else {
        request.set_price(priceText);
    }
    if (point.user_coupon_id() > 0) request.set_user_coupon_id(point.user_coupon_id());
    return request;
}

Get_Order_Data::request PartnerOrder::forGooglePlay(const std::string& code, const Caller& caller) {
    Get_Order_Data::request request = orderBase(caller);
    request.set_code(code);
    return request;
}

namespace {

// Both partners' key requests name the channel and the coupon alike.
template <class Request>
Request partnerKeys(const char* module, const char* action, const chargepoint_entity& point,
                    const PartnerOrder::Caller& caller) {
    Request request;
    request.set_m(module);
    request.set_a(action);
    request.set_deviceid(caller.deviceId);
    request.set_logintoken(caller.loginToken);
    request.set_pid(caller.channelName);
    if (point.user_coupon_id() > 0) request.set_user_coupon_id(point.user_coupon_id());
    return request;
}

}  // namespace

GetKalventoInfo::request PartnerOrder::kalventoKeys(const chargepoint_entity& point, const Caller& caller) {
    return partnerKeys<GetKalventoInfo::request>(GetKalventoInfo::kModule, GetKalventoInfo::kAction, point, caller);
}

GetVorbatvInfo::request PartnerOrder::vorbatvKeys(const chargepoint_entity& point, const Caller& caller) {
    return partnerKeys<GetVorbatvInfo::request>(GetVorbatvInfo::kModule, GetVorbatvInfo::kAction, point, caller);
}

// The test is a case-sensitive substring search and the first hit wins, so a channel holding both
// "kalvento" and "vorbatv" gets the kalvento entry. The pointer leads into config and is valid
// only while config lives.
const order_entity* PartnerOrder::orderOfChannel(const pay_config_entity& config, const std::string& channelName) {
    auto names = [&](const char* partner) { return channelName.find(partner) != std::string::npos; };
    if (names("pindrel")) return &config.pindrel();
    if (names("kalvento")) return &config.kalvento();
    if (names("morvish")) return &config.morvish();
    if (names("vorbatv")) return &config.vorbatv();
    if (names("googleplay")) return &config.googleplay();
    return nullptr;
}

}  // namespace ptc
