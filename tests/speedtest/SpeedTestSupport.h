// A signed-in session against the test web API with one page on a pumped
// director, the program's pictures and texts and focus navigation, for the
// region list and the speed-test dialogs; and the region records they use.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "api/records/catalogue.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"

namespace speedtest_test {

class SpeedTestFixture : public ::testing::Test, protected webapi_test::WebApiSession {
protected:
    void SetUp() override;
    void TearDown() override;

    static cocos2d::Scene* window() { return cocos2d::Director::getInstance()->getRunningScene(); }

    // The web API requests of (m, a) so far.
    std::vector<webapitest::WebApiRequest> requestsOf(const std::string& module, const std::string& action) const;
    // The action ids of the usage statistics sent so far.
    std::vector<int> statistics() const;
    // Pumps until a usage statistic of that action has reached the web API.
    bool pumpUntilStatistic(int actionId);
    // Pumps until no waiting dialog stands over the window.
    bool pumpUntilNoWaiting();

    cocos2d::ZervaVirtualScene* page = nullptr;
};

// A region with test addresses that nothing serves; kbps, when given, as its
// last test.
ptc::Region region(int id, const std::string& name = "", std::optional<int> kbps = std::nullopt);

using webapi_test::buttonTitles;
using webapi_test::childrenOf;
using webapi_test::messageOf;
using webapi_test::textOf;


// The first node below root, depth first, of the type (and the tag, when not -1).
template <class T>
T* findDown(cocos2d::Node* root, int tag = -1) {
    if (!root) return nullptr;
    for (cocos2d::Node* child : root->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child); typed && (tag == -1 || child->getTag() == tag)) return typed;
        if (T* deeper = findDown<T>(child, tag)) return deeper;
    }
    return nullptr;
}

}  // namespace speedtest_test
