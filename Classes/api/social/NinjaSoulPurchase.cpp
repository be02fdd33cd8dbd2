/*
 * Decides how souls are paid for and builds the purchase request from that decision. choose()
 * picks currency, type, charge point and amount together; purchaseRequest() then takes type and
 * charge point from the Choice and the ninja's id from the offer, so both calls need the same
 * offer.
 */
#include "api/social/NinjaSoulPurchase.h"

#include "api/social/CommonKeys.h"
#include "core/UrlCodec.h"

namespace ptc {

NinjaSoulPurchase::Choice NinjaSoulPurchase::choose(const ninja_soul_info_entity& offer,
                                                    const ninja_soul_category_entity& category, Count count) {
    const bool one = count == Count::One;
    const buy_price_entity& price = one ? offer.buy_one() : offer.buy_ten();
    Choice choice;
    // Gold wins whenever it has a price, even if a coin price exists too. Ten souls with gold 0
    // and coin 500 give type 4, the ten-soul coin charge point and amount 500; one soul with gold
    // 90 gives type 1 and amount 90.
    choice.inGold = price.gold() > 0;
    if (choice.inGold) {
        choice.type = one ? 1 : 2;
        choice.chargepointId = one ? category.gold_one_chargepoint_id() : category.gold_ten_chargepoint_id();
        choice.amount = price.gold();
    } else {
        choice.type = one ? 3 : 4;
        choice.chargepointId = one ? category.coin_one_chargepoint_id() : category.coin_ten_chargepoint_id();
        choice.amount = price.coin();
    }
    return choice;
}

NinjaStoreBuySoul::request NinjaSoulPurchase::purchaseRequest(const ninja_soul_info_entity& offer, const Choice& choice,
                                                              int versionCode, const std::string& channelName,
                                                              const std::string& sceneJson) {
    auto request = withCommonKeys<NinjaStoreBuySoul::request>(NinjaStoreBuySoul::kModule, NinjaStoreBuySoul::kAction);
    request.set_version(versionCode);
    request.set_pid(channelName);
    request.set_chargepointid(choice.chargepointId);
    request.set_ninja_id(offer.id());
    request.set_type(choice.type);
    request.set_odditional_info(UrlCodec::urlEncode(sceneJson));
    return request;
}

}  // namespace ptc
