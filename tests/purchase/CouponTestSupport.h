// What the coupon pages' cases share: coupon records written as the service
// sends them, and a fixture that counts the exchange and advert events and
// reads the requests of one call since a mark.
#pragma once

#include <json/reader.h>
#include <json/value.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PurchaseTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "purchase/CardTickManagerScene.h"
#include "purchase/CouponUseFlow.h"
#include "saves/SavesPages.h"

namespace purchase_test {

struct Coupon {
    int id = 1;
    std::string title = "券";
    std::string extra;  // further members, each with its leading comma
};

// The user's copy of a coupon is its id + 500.
inline std::string coupon(const Coupon& c) {
    return R"({"id":)" + std::to_string(c.id) + R"(,"user_coupon_id":)" + std::to_string(c.id + 500) +
           R"(,"title":")" + c.title + R"(","desc":"说明","pic":"","time_str":"2027-01-31")" + c.extra + "}";
}

inline std::string usable(int id, const std::string& extra = "") {
    return coupon({id, "券" + std::to_string(id), R"(,"status":0,"coupon_status":0)" + extra});
}

// Members joined into a JSON list.
inline std::string listOf(const std::vector<std::string>& items) {
    std::string list;
    for (const std::string& one : items) list += (list.empty() ? "" : ",") + one;
    return "[" + list + "]";
}

// A record read from the JSON the service would send.
template <class Record>
Record decoded(const std::string& json) {
    Json::Value value;
    EXPECT_TRUE(Json::Reader().parse(json, value)) << json;
    Record record;
    EXPECT_TRUE(record.decode(value)) << json;
    return record;
}

class CouponFixture : public PurchaseFixture {
protected:
    void SetUp() override {
        PurchaseFixture::SetUp();
        // The extras a coupon buys open the saves' market.
        registerSavesPages();
        cocos2d::EventDispatcher* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
        exchangeHeard = dispatcher->addCustomEventListener(EXCHANGE_SUCCESS_ACTION,
                                                           [this](cocos2d::EventCustom*) { ++exchanges; });
        adHeard = dispatcher->addCustomEventListener("ad_show", [this](cocos2d::EventCustom*) { ++adShows; });
    }
    void TearDown() override {
        cocos2d::EventDispatcher* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
        dispatcher->removeEventListener(exchangeHeard);
        dispatcher->removeEventListener(adHeard);
        CardTickManagerScene::needReload = false;
        PurchaseFixture::TearDown();
    }
    // The requests of one call since the case's mark.
    std::vector<std::string> sent(const std::string& action) const {
        std::vector<std::string> found;
        const auto all = api.requests();
        for (size_t i = mark; i < all.size(); ++i) {
            if (all[i].action() == action) found.push_back(all[i].query);
        }
        return found;
    }
    void markRequests() { mark = api.requests().size(); }
    cocos2d::ZervaVirtualScene* top() const { return runningPage(); }

    cocos2d::EventListenerCustom* exchangeHeard = nullptr;
    cocos2d::EventListenerCustom* adHeard = nullptr;
    int exchanges = 0;
    int adShows = 0;
    size_t mark = 0;
};

}  // namespace purchase_test
