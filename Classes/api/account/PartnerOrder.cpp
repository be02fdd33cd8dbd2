#include "api/account/PartnerOrder.h"

#include "core/UrlCodec.h"
#include "core/Utils.h"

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
    request.set_odditional_info(UrlCodec::urlEncode(caller.sceneJson));
    return request;
}

}  // namespace

Get_Order_Data::request PartnerOrder::forChargepoint(const chargepoint_entity& point, std::string& priceText,
                                                     const Caller& caller) {
    Get_Order_Data::request request = orderBase(caller);
    if (point.chargepoint_id() > 0) {
        request.set_chargepoint_id(point.chargepoint_id());
        if (point.rmb() > 0) {
            priceText = Utils::format("%.2f", static_cast<double>(static_cast<float>(point.rmb()) / 100.0f));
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

GetKalventoInfo::request PartnerOrder::kalventoKeys(const chargepoint_entity& point, const Caller& caller) {
    GetKalventoInfo::request request;
    request.set_m(GetKalventoInfo::kModule);
    request.set_a(GetKalventoInfo::kAction);
    request.set_deviceid(caller.deviceId);
    request.set_logintoken(caller.loginToken);
    request.set_pid(caller.channelName);
    if (point.user_coupon_id() > 0) request.set_user_coupon_id(point.user_coupon_id());
    return request;
}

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
