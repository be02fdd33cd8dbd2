#include "NinjaTestSupport.h"

#include <json/reader.h>
#include <json/writer.h>

#include <memory>
#include <sstream>

#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "core/UserProfile.h"
#include "core/WorkThread.h"
#include "net/NetImageCache.h"
#include "core/UrlCodec.h"
#include "ninja/MyNinjaScene.h"
#include "platform/CCGLView.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/UIWidget.h"

namespace ninja_test {

namespace {
const char* const kPad = "ninja pad";
constexpr int kPadId = 14;
}  // namespace

Json::Value skinJson(int id, int isDefault, int permanent, long long validTime, int gold, int originGold) {
    Json::Value skin;
    skin["skin_id"] = id;
    skin["pos"] = id % 10;
    skin["default"] = isDefault;
    skin["short_name"] = "皮肤" + std::to_string(id);
    skin["name"] = "皮肤" + std::to_string(id);
    skin["skill"] = "技能" + std::to_string(id);
    skin["ultra_skill"] = "奥义" + std::to_string(id);
    skin["permanent"] = permanent;
    skin["pic"] = "";
    skin["valid_time"] = Json::Int64(validTime);
    skin["str"] = isDefault ? "默认" : (permanent ? "永久" : (validTime > 0 ? "剩余1天" : ""));
    Json::Value chargepoint;
    chargepoint["id"] = 9000 + id;
    chargepoint["chargepoint_id"] = 9000 + id;
    chargepoint["name"] = "皮肤" + std::to_string(id);
    chargepoint["type_name"] = "忍者皮肤";
    chargepoint["gold"] = gold;
    chargepoint["origin_gold"] = originGold;
    skin["chargepoint"] = chargepoint;
    return skin;
}

Json::Value ninjaJson(int id, int starLevel, int pieces, int upPieces, int canUpgrade, Json::Value skins) {
    Json::Value ninja;
    ninja["ninja_id"] = id;
    ninja["name"] = "忍者" + std::to_string(id);
    ninja["star_level"] = starLevel;
    ninja["pieces"] = pieces;
    ninja["up_pieces"] = upPieces;
    ninja["can_upgrade"] = canUpgrade;
    if (skins.isNull()) {
        skins = Json::Value(Json::arrayValue);
        skins.append(skinJson(id * 10, 1, 0, 0));
    }
    ninja["skins"] = skins;
    return ninja;
}

std::string jsonText(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

Json::Value scrollJson(int id, int gold, int originGold, int coin, int originCoin) {
    Json::Value scroll;
    scroll["id"] = id;
    scroll["name"] = "卷轴" + std::to_string(id);
    scroll["pic"] = "";
    if (gold >= 0 || coin >= 0) {
        scroll["chargepoint"]["gold"] = gold;
        scroll["chargepoint"]["origin_gold"] = originGold;
        scroll["chargepoint"]["coin"] = coin;
        scroll["chargepoint"]["origin_coin"] = originCoin;
    }
    return scroll;
}

Json::Value offerJson(int ninja, int gold, int coin) {
    Json::Value offer;
    offer["id"] = ninja;
    offer["ninja_name"] = "忍者" + std::to_string(ninja);
    offer["img"] = "";
    offer["buy_one"]["gold"] = gold;
    offer["buy_one"]["coin"] = coin;
    offer["buy_ten"]["gold"] = gold * 10;
    offer["buy_ten"]["coin"] = coin * 10;
    return offer;
}

std::string soulPage(const std::vector<Json::Value>& offers) {
    Json::Value page;
    page["gold_one_chargepoint_id"] = 11;
    page["gold_ten_chargepoint_id"] = 12;
    page["coin_one_chargepoint_id"] = 13;
    page["coin_ten_chargepoint_id"] = 14;
    page["ninja_infos"] = Json::Value(Json::arrayValue);
    for (const Json::Value& offer : offers) page["ninja_infos"].append(offer);
    return jsonText(page);
}

ptc::ninja_entity recordOf(const Json::Value& json) {
    ptc::ninja_entity ninja;
    EXPECT_TRUE(ninja.decode(json));
    return ninja;
}

void Roster::set(const Json::Value& ninjas) {
    std::lock_guard<std::mutex> lock(mutex_);
    ninjas_ = ninjas;
}

Json::Value Roster::ninjas() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ninjas_;
}

webapitest::WebApiReply Roster::list(const webapitest::WebApiRequest&) {
    Json::Value answer;
    answer["ret"] = 0;
    answer["msg"] = "ok";
    answer["info"] = ninjas();
    return webapitest::WebApiReply::json(jsonText(answer));
}

webapitest::WebApiReply Roster::upgrade(const webapitest::WebApiRequest& request) {
    const long long id = request.intParam("ninja_id", -1);
    std::lock_guard<std::mutex> lock(mutex_);
    for (Json::Value& ninja : ninjas_) {
        if (ninja["ninja_id"].asInt64() != id) continue;
        if (ninja["can_upgrade"].asInt() == 0) return webapitest::WebApiReply::failure(-3, "忍魂不足");
        ninja["pieces"] = ninja["pieces"].asInt() - ninja["up_pieces"].asInt();
        ninja["star_level"] = ninja["star_level"].asInt() + 1;
        ninja["can_upgrade"] = 0;
        return webapitest::WebApiReply::ok();
    }
    return webapitest::WebApiReply::failure(-2, "忍者不存在");
}

void NinjaFixture::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(pictures.start());
    director()->getOpenGLView()->setDesignResolutionSize(1920, 1080, cocos2d::ResolutionPolicy::SHOW_ALL);
    // The guide has its own cases; elsewhere it has been seen.
    UserProfile::getInstance()->setCustomIsFirestEnterMyNinjaDialog(false);
    cocos2d::InputInjector::getInstance()->reset();
    FocusInputState::inputMode = 1;
    FocusInputState::skipNextMove = false;
    root = cocos2d::ZervaVirtualScene::create();
    runPage(root);
    cocos2d::Controller::triggerConnectEvent(kPad, kPadId, "ninja-pad");
}

void NinjaFixture::TearDown() {
    director()->popToRootScene();
    pump.frames(2);
    leavePage();
    cocos2d::Controller::removeAllControllers();
    WorkThread::destroyInstance();
    NetImageCache::destroy();
    pictures.stop();
    tearDown();
}

void NinjaFixture::serveRoster(const Json::Value& ninjas) {
    roster.set(ninjas);
    api.handle("G16", "my_ninja", [this](const webapitest::WebApiRequest& r) { return roster.list(r); });
    api.handle("G16", "upgrade_ninja", [this](const webapitest::WebApiRequest& r) { return roster.upgrade(r); });
}

void NinjaFixture::servePurchase(int ret) {
    if (ret == 0) {
        api.answer("money", "purchase", webapitest::WebApiReply::ok(R"("content":{"account_point_card":0})"));
    } else {
        api.answer("money", "purchase", webapitest::WebApiReply::failure(ret, "金币不足"));
    }
}

std::string NinjaFixture::pictureUrl(const std::string& name, int width, int height) {
    const std::string path = "/pictures/" + name + ".png";
    pictures.setReply(path, testserver::HttpTestReply::text(200, webapi_test::solidPng(width, height, 200, 80, 40)));
    return pictures.url(path);
}

MyNinjaScene* NinjaFixture::openMyNinjas() {
    const size_t before = callsOf("G16", "my_ninja").size();
    MyNinjaScene* page = MyNinjaScene::create(71, 72);
    director()->pushScene(page);
    EXPECT_TRUE(pumpUntil([&] { return callsOf("G16", "my_ninja").size() > before; }));
    EXPECT_TRUE(pumpUntilNoWaiting());
    return page;
}

bool NinjaFixture::pumpUntilNoWaiting() {
    return pumpUntil([this] { return webapi_test::descendantsOf<DialogWaiting>(director()->getRunningScene()).empty(); });
}

std::vector<webapitest::WebApiRequest> NinjaFixture::callsOf(const std::string& module,
                                                             const std::string& action) const {
    std::vector<webapitest::WebApiRequest> found;
    for (const webapitest::WebApiRequest& request : api.requests()) {
        if (request.module() == module && request.action() == action) found.push_back(request);
    }
    return found;
}

std::vector<std::pair<int, std::string>> NinjaFixture::reports() const {
    std::vector<std::pair<int, std::string>> found;
    for (const webapitest::WebApiRequest& request : api.requests()) {
        if (!request.has("action_id")) continue;
        found.emplace_back(static_cast<int>(request.intParam("action_id", -1)),
                           UrlCodec::urlDecode(UrlCodec::urlDecode(request.param("action_content"))));
    }
    return found;
}

void NinjaFixture::pressWidget(cocos2d::ui::Widget* widget) {
    ASSERT_NE(widget, nullptr);
    FocusManager::setFocus(widget);
    pump.frames(1);
    pressFocused(widget);
}

void NinjaFixture::padStroke(int key) {
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, "ninja-pad");
    pump.frames(1);
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, "ninja-pad");
    pump.frames(1);
}

}  // namespace ninja_test
