// The shop centre's tabs and goods as the test web API serves them.
#pragma once

#include <json/value.h>

#include <map>
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"

namespace catalogue_test {

class ShopCentreFixture : public CatalogueFixture {
public:
    // An origin price the record leaves out.
    static constexpr int kAbsent = -100000;

    // Tabs of types 1, 2 and 3, then the tab of shop links (id 4, position 3).
    static Json::Value standardTabs();
    static Json::Value tab(int id, const std::string& name, int type);
    // Head goods (goods id, price, origin price, state).
    static Json::Value headGoods(int id, int gold, int originGold, int typeWeight = 0);
    static Json::Value skinGoods(int id, int skinId, int gold, int originGold, int typeWeight = 0);
    // Goods of the further tabs: a bundle (kind 4) and other goods.
    static Json::Value bundleGoods(int id, const std::string& name, int gold, int originGold);
    static Json::Value otherGoods(int id, const std::string& name, int actionPage, const std::string& params);
    static Json::Value many(int count, Json::Value (*make)(int));

protected:
    void answerTabs(const Json::Value& tabs);
    // Pages of goods per tab id: pages[tabId][page - 1]; a page beyond the
    // list is empty.
    void answerGoods(std::map<int, std::vector<Json::Value>> pages);
    size_t goodsRequests(int tabId, int page = 0) const;
};

}  // namespace catalogue_test
