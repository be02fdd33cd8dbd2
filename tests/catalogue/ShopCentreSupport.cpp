/*
 * Builds the JSON records of tabs and goods and installs them as answers of the test web API. The
 * builders each return one record, `many` repeats a builder into a page, and `answerTabs` and
 * `answerGoods` wrap the result and register it with `api`. The page under test then fetches them
 * through its ordinary requests, which `goodsRequests` counts afterwards. Answers must be
 * installed before the page asks for them.
 */
#include "ShopCentreSupport.h"

namespace catalogue_test {

using webapitest::WebApiReply;

Json::Value ShopCentreFixture::tab(int id, const std::string& name, int type) {
    Json::Value record;
    record["id"] = id;
    record["name"] = name;
    record["type"] = type;
    return record;
}

// The last tab has id 4, type 5 and position 3, so a mix-up of the three values shows in a test.
Json::Value ShopCentreFixture::standardTabs() {
    Json::Value tabs(Json::arrayValue);
    tabs.append(tab(11, "头像", 1));
    tabs.append(tab(12, "皮肤", 2));
    tabs.append(tab(13, "游戏", 3));
    tabs.append(tab(4, "周边", 5));
    return tabs;
}

namespace {

// `kAbsent` leaves the key out altogether, which differs from a price of 0: `point(80, 0, 0)`
// still writes `origin_gold`.
Json::Value point(int gold, int originGold, int typeWeight) {
    Json::Value record;
    record["gold"] = gold;
    if (originGold != ShopCentreFixture::kAbsent) record["origin_gold"] = originGold;
    record["type_weight"] = typeWeight;
    return record;
}

}  // namespace

Json::Value ShopCentreFixture::headGoods(int id, int gold, int originGold, int typeWeight) {
    Json::Value goods;
    goods["chargepoint"] = point(gold, originGold, typeWeight);
    goods["goods_info"]["id"] = id;
    goods["goods_info"]["name"] = "头像框" + std::to_string(id);
    goods["goods_info"]["image"] = "";
    return goods;
}

// Skins have their own keys, `skin_id` and `skin_name`, beside the goods id, so the two ids can
// differ.
Json::Value ShopCentreFixture::skinGoods(int id, int skinId, int gold, int originGold, int typeWeight) {
    Json::Value goods;
    goods["chargepoint"] = point(gold, originGold, typeWeight);
    goods["goods_info"]["id"] = id;
    goods["goods_info"]["skin_id"] = skinId;
    goods["goods_info"]["skin_name"] = "皮肤" + std::to_string(skinId);
    goods["goods_info"]["image"] = "";
    return goods;
}

Json::Value ShopCentreFixture::bundleGoods(int id, const std::string& name, int gold, int originGold) {
    Json::Value goods;
    goods["chargepoint"] = point(gold, originGold, 0);
    goods["goods_info"]["id"] = id;
    goods["goods_info"]["pack_name"] = name;
    goods["goods_info"]["pack_pic"] = "";
    return goods;
}

// The price lies in `goods_info` here (99), while the charge point holds zeros; a reader of the
// wrong place shows 0.
Json::Value ShopCentreFixture::otherGoods(int id, const std::string& name, int actionPage, const std::string& params) {
    Json::Value goods;
    goods["chargepoint"] = point(0, 0, 0);
    goods["goods_info"]["id"] = id;
    goods["goods_info"]["name"] = name;
    goods["goods_info"]["img_url"] = "";
    goods["goods_info"]["gold"] = 99;
    goods["goods_info"]["type_weight"] = 0;
    goods["goods_info"]["qr_url"] = "";
    goods["action"]["action_page_v2"] = actionPage;
    goods["action"]["action_params_v2"] = params;
    return goods;
}

Json::Value ShopCentreFixture::many(int count, Json::Value (*make)(int)) {
    // Starts as an array, so a count of 0 gives an empty list and not a null value.
    Json::Value list(Json::arrayValue);
    for (int i = 0; i < count; ++i) list.append(make(i));
    return list;
}

void ShopCentreFixture::answerTabs(const Json::Value& tabs) {
    api.answer("Goods", "get_goods_type", listAnswer(tabs, "goods_type"));
}

void ShopCentreFixture::answerGoods(std::map<int, std::vector<Json::Value>> pages) {
    // `pages` is copied into the handler, which runs long after this call has returned.
    api.handle("Goods", "get_goods_by_type", [pages](const webapitest::WebApiRequest& request) {
        const int tabId = static_cast<int>(request.intParam("goods_type", -1));
        const long long page = request.intParam("page", 1);
        const auto found = pages.find(tabId);
        // Pages count from 1. The test for `page < 1` must come before the lookup, since page 0
        // would pass the size check and then index with 0 - 1.
        if (found == pages.end() || page < 1 || static_cast<size_t>(page) > found->second.size()) {
            return WebApiReply::json(listAnswer(Json::Value(Json::arrayValue), "goods"));
        }
        const Json::Value& answer = found->second[static_cast<size_t>(page - 1)];
        // An object is the whole answer (a failure); a list is a page of goods.
        return WebApiReply::json(answer.isObject() ? compact(answer) : listAnswer(answer, "goods"));
    });
}

// Page 0 stands for any page; another number counts only requests for that page.
size_t ShopCentreFixture::goodsRequests(int tabId, int page) const {
    size_t count = 0;
    for (const auto& request : requestsOf("Goods", "get_goods_by_type")) {
        if (request.intParam("goods_type", -1) != tabId) continue;
        if (page == 0 || request.intParam("page", -1) == page) ++count;
    }
    return count;
}

}  // namespace catalogue_test
