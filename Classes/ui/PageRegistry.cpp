#include "ui/PageRegistry.h"

#include <glog/logging.h>
#include <json/value.h>

#include <map>
#include <mutex>
#include <utility>

#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"

namespace {

// Filled at launch, read when a page opens; the lock only guards against a
// test registering while the local server's thread asks.
struct Registry {
    std::mutex mutex;
    std::map<int, PageMaker> makers;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

PageMaker makerOf(int actionId) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto found = r.makers.find(actionId);
    return found == r.makers.end() ? PageMaker() : found->second;
}

} // namespace

PageParams PageParams::fromJson(std::string json) {
    PageParams page;
    page.json = std::move(json);
    // A text that is not a JSON object leaves the record at its defaults,
    // and so does a member the reader cannot convert (a list where a number
    // belongs): the text may come from a web page.
    if (page.json.empty()) return page;
    try {
        page.params.parse(page.json);
    } catch (const Json::LogicError& error) {
        LOG(WARNING) << "page parameters not read: " << error.what();
        page.params = ptc::action_params_entity();
    }
    return page;
}

PageParams PageParams::fromRecord(const ptc::action_params_entity& params) {
    PageParams page;
    page.params = params;
    page.json = params.toJsonString();
    return page;
}

void registerPage(int actionId, PageMaker make) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (make) {
        r.makers[actionId] = std::move(make);
    } else {
        r.makers.erase(actionId);
    }
}

bool hasPage(int actionId) { return static_cast<bool>(makerOf(actionId)); }

cocos2d::ZervaVirtualScene* makePage(int actionId, const PageParams& params) {
    // Called outside the lock: a maker may itself ask the registry.
    const PageMaker make = makerOf(actionId);
    if (!make) {
        LOG(WARNING) << "no page is registered for action " << actionId;
        return nullptr;
    }
    return make(params);
}

bool openPage(int actionId, const PageParams& params) {
    cocos2d::ZervaVirtualScene* page = makePage(actionId, params);
    // A page whose initialisation failed is not pushed.
    if (!page) return false;
    cocos2d::Director::getInstance()->pushScene(page);
    return true;
}
