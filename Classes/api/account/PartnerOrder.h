// The orders of the distribution partners' payments: what the partner
// recharge scene and the Google Play purchase put into the order call, and
// which partner's entry of the answer a build reads.
#pragma once

#include "api/records/calls_account.h"
#include "api/records/calls_social.h"

#include <string>

namespace ptc {

class PartnerOrder {
public:
    // Who asks, and from which scene ("odditional_info" is its JSON, encoded here).
    struct Caller {
        std::string deviceId;
        std::string loginToken;
        int accountId = 0;
        std::string channelName;
        std::string sceneJson;
    };

    // A charge point with an id above 0 is ordered by that id, and its price
    // in units (rmb / 100 with two decimals, exact) replaces priceText when
    // rmb is above 0; otherwise priceText goes as the price. A coupon above 0
    // goes with it.
    static Get_Order_Data::request forChargepoint(const chargepoint_entity& point, std::string& priceText,
                                                  const Caller& caller);
    // Google Play orders by the item's code alone.
    static Get_Order_Data::request forGooglePlay(const std::string& code, const Caller& caller);
    // The partners' application keys, asked for the build's channel.
    static GetKalventoInfo::request kalventoKeys(const chargepoint_entity& point, const Caller& caller);
    static GetVorbatvInfo::request vorbatvKeys(const chargepoint_entity& point, const Caller& caller);

    // The entry for the channel, tested for "pindrel", "kalvento", "morvish"
    // and "vorbatv" in that order (and "googleplay" last); null when none fits.
    static const order_entity* orderOfChannel(const pay_config_entity& config, const std::string& channelName);
};

}  // namespace ptc
