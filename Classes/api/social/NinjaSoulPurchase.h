// The purchase of one or ten souls of a ninja in the store: gold when the
// offer has a gold price for that count, coins otherwise, each with its own
// charge point of the store's soul category.
#pragma once

#include "api/records/calls_shop.h"

#include <string>

namespace ptc {

class NinjaSoulPurchase {
public:
    enum class Count { One, Ten };

    struct Choice {
        bool inGold = false;  // a refusal (ret -108) then offers recharging, else tasks
        int type = -1;        // 1 one in gold, 2 ten in gold, 3 one in coins, 4 ten in coins
        int chargepointId = -1;
        int amount = -1;      // the price in the chosen currency
    };

    static Choice choose(const ninja_soul_info_entity& offer, const ninja_soul_category_entity& category, Count count);

    // The request with version, channel and the scene JSON (percent-encoded here).
    static NinjaStoreBuySoul::request purchaseRequest(const ninja_soul_info_entity& offer, const Choice& choice,
                                                      int versionCode, const std::string& channelName,
                                                      const std::string& sceneJson);
};

}  // namespace ptc
