// The membership offers and answers the VIP suites script on the test web
// API: charge points as the server writes them, and the offers answer.
#pragma once

#include <string>

namespace vip_test {

// One charge point as JSON: "<prefix>-<i>" named, gold 300 + 100 i, 400 +
// 100 i before the discount; `extra` adds members (",\"type\":6").
std::string chargepointJson(const std::string& prefix, int i, const std::string& extra = "");
// A list of n of them.
std::string chargepointList(const std::string& prefix, int n, const std::string& extra = "");
// The offers answer with n SVIP terms, m upgrades and k VIP terms.
std::string offersBody(int svip, int upgrade, int vip);

}  // namespace vip_test
