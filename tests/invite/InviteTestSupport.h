// The invitation suites' fixture: the signed-in player on a pumped
// director with a gamepad, the centre's answers built as the server sends
// them, a picture server for avatars and faith icons, and the browser the
// award rules are handed to.
#pragma once

#include <json/json.h>
#include <json/writer.h>

#include <array>
#include <string>
#include <vector>

#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "http/HttpTestServer.h"
#include "platform/CCGLView.h"
#include "platform/System.h"
#include "profile/InviteListItem.h"
#include "profile/InviteScene.h"
#include "ui/DialogWaiting.h"
#include "ui/FaithIconTable.h"
#include "ui/FocusManager.h"

namespace invite_test {

const char* const kPad = "invite pad";
constexpr int kPadId = 31;

inline std::string text(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

inline Json::Value invited(int id, int account, const std::string& nickname, std::vector<int> states) {
    Json::Value user;
    user["id"] = id;
    user["account_id"] = account;
    user["nickname"] = nickname;
    user["bind_mobile"] = states[0];
    user["level"] = states[1];
    user["vip"] = states[2];
    user["buy_game"] = states[3];
    user["avatar"] = "";
    return user;
}

inline Json::Value option(int id, int svip, int exp, int coin, int point, int usable) {
    Json::Value entry;
    entry["id"] = id;
    entry["name"] = "option " + std::to_string(id);
    entry["svip"] = svip;
    entry["exp"] = exp;
    entry["coin"] = coin;
    entry["point"] = point;
    entry["usable"] = usable;
    return entry;
}

// The centre's answer: the account with its figures and options, n users
// (every one with all rewards collected unless `users` is given).
inline Json::Value centre(const std::string& code, const Json::Value& users) {
    Json::Value body;
    body["ret"] = 0;
    body["msg"] = "ok";
    Json::Value& account = body["result"]["account_info"];
    account["invite_code"] = code;
    account["got_coin"] = 120;
    account["not_have_coin"] = 40;
    account["usable_point"] = 200;
    account["got_point"] = 260;
    account["rule"] = "https://www.zerva.example/invite/rules";
    account["invate_url"] = "https://www.zerva.example/invite?code=" + code;
    account["exchange"].append(option(1, 2678400, 0, 0, 300, 0));
    account["exchange"].append(option(2, 604800, 0, 0, 100, 1));
    body["result"]["users_info"]["data"] = users;
    Json::Value& reward = body["result"]["users_info"]["reward"];
    for (const char* step : {"bind_mobile", "level", "vip", "buy_game"}) {
        reward[step]["desc"] = std::string("step ") + step;
        reward[step]["coin"] = 10;
        reward[step]["point"] = 20;
    }
    reward["buy_game"]["coin"] = 0;
    return body;
}

inline Json::Value collectedUsers(int count) {
    Json::Value users(Json::arrayValue);
    for (int i = 0; i < count; ++i) users.append(invited(100 + i, 20000 + i, "user" + std::to_string(i), {2, 2, 2, 2}));
    return users;
}

class InvitePage : public ::testing::Test, protected webapi_test::PageSession {
protected:
    void SetUp() override {
        setUp(webapi_test::ProfileKeys::SignedIn);
        if (HasFatalFailure()) return;
        director()->getOpenGLView()->setDesignResolutionSize(1920, 1080, cocos2d::ResolutionPolicy::SHOW_ALL);
        cocos2d::InputInjector::getInstance()->reset();
        FocusInputState::inputMode = 1;
        MyUser::setAccountId(10001);
        ASSERT_TRUE(pictures.start());
        System::setSpawner([this](const std::vector<std::string>& argv) {
            opened.push_back(argv);
            return true;
        });
        runPage(cocos2d::ZervaVirtualScene::create());
        cocos2d::Controller::triggerConnectEvent(kPad, kPadId, "invite-pad");
    }
    void TearDown() override {
        director()->popToRootScene();
        pump.frames(2);
        leavePage();
        cocos2d::Controller::removeAllControllers();
        System::setSpawner(nullptr);
        MyUser::setAccountId(-1);
        MyUser::setVip(false);
        MyUser::setVipLevel(0);
        MyUser::setSvip(false);
        MyUser::setFaithLevel(0);
        MyUser::setFaithIcon("");
        FaithIconTable::clear();
        setChannel(savedChannel);
        tearDown();
        pictures.stop();
    }

    cocos2d::Director* director() const { return cocos2d::Director::getInstance(); }

    size_t centreCalls() const {
        size_t count = 0;
        for (const auto& request : api.requests()) count += request.module() == "Yue" && request.action() == "center";
        return count;
    }
    std::vector<webapitest::WebApiRequest> callsOf(const std::string& action) const {
        std::vector<webapitest::WebApiRequest> found;
        for (const auto& request : api.requests()) {
            if (request.module() == "Yue" && request.action() == action) found.push_back(request);
        }
        return found;
    }
    webapitest::WebApiRequest lastOf(const std::string& module, const std::string& action) const {
        webapitest::WebApiRequest found;
        for (const auto& request : api.requests()) {
            if (request.module() == module && request.action() == action) found = request;
        }
        return found;
    }
    size_t sharesReported() const {
        size_t count = 0;
        for (const auto& request : api.requests()) {
            count += request.module() == "share" && request.action() == "share_callback";
        }
        return count;
    }
    // The statistics records of the invite QR.
    std::vector<webapitest::WebApiRequest> statistics148() const {
        std::vector<webapitest::WebApiRequest> found;
        for (const auto& request : api.requests()) {
            if (request.module() == "record" && request.action() == "action_record" && request.param("action_id") == "148") {
                found.push_back(request);
            }
        }
        return found;
    }
    bool pumpUntilNoWaiting() {
        return pumpUntil([this] { return shownOf<DialogWaiting>().empty(); });
    }

    InviteScene* openPage(const Json::Value& answer) {
        api.answer("Yue", "center", text(answer));
        const size_t before = centreCalls();
        InviteScene* page = InviteScene::create();
        director()->pushScene(page);
        EXPECT_TRUE(pumpUntil([&] { return centreCalls() > before && page->hasAnswer(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        return page;
    }

    std::vector<InviteListItem*> rows(InviteScene* page) const {
        return webapi_test::descendantsOf<InviteListItem>(page->widgets().list);
    }

    bool toastShows(const std::string& wanted) {
        return pumpUntil([&] {
            for (const std::string& shown : toasts()) {
                if (shown == wanted) return true;
            }
            return false;
        });
    }

    // A square picture of one colour at the path of the picture server.
    std::string servePicture(const std::string& path, int side, unsigned char r, unsigned char g, unsigned char b) {
        pictures.setReply(path, testserver::HttpTestReply::text(200, webapi_test::solidPng(side, side, r, g, b)));
        return pictures.url(path);
    }
    // A faith icon on the picture server, entered in the size table with
    // the width and height the sign-in would hand over.
    std::string faithIcon(const std::string& path, int side, std::array<unsigned char, 3> colour, int width, int height) {
        ptc::faith_icon_entity entry;
        entry.set_faith_icon(servePicture(path, side, colour[0], colour[1], colour[2]));
        entry.set_width(width);
        entry.set_height(height);
        FaithIconTable::store({entry});
        return entry.faith_icon();
    }
    // The build's channel, as the version file names it.
    static void setChannel(const std::string& channel) {
        Global::VersionInfo info;
        info.channelName = channel;
        info.versionName = Global::getVersionName();
        info.versionCode = Global::getVersionCode();
        info.buildTime = Global::getBuildTime();
        info.renderFps = 30;
        Global::applyVersionInfo(info);
    }

    std::vector<std::vector<std::string>> opened;
    testserver::HttpTestServer pictures;
    const std::string savedChannel = Global::getChannelName();
};

}  // namespace invite_test
