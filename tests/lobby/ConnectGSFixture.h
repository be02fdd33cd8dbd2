// The offer of an assigned game server on a pumped director, against the
// lobby, web API and game test servers: the dialog made as the lobby makes
// it or by a real assignment, and the rumbles it asks of the gamepads.
#pragma once

#include <string>
#include <vector>

#include "JoinTestSupport.h"
#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCController.h"
#include "core/MyUser.h"
#include "gameserver/GameServer.h"
#include "start/DialogConnectGS.h"
#include "start/GamePrecedeCPUScoreTestItem.h"
#include "start/RefusedJoin.h"
#include "ui/UIButton.h"
#include "ui/UIRichText.h"

namespace lobby_test {

// Every rumble the dialog asks of the gamepads.
class RumbleLog : public cocos2d::ControllerBackend {
public:
    void rumble(int deviceId, int left, int right) override { calls.push_back({deviceId, left, right}); }
    struct Call {
        int deviceId, left, right;
    };
    std::vector<int> strengths() const {
        std::vector<int> out;
        for (const Call& call : calls) out.push_back(call.left);
        return out;
    }
    std::vector<Call> calls;
};

class ConnectGS : public JoinFixture {
protected:
    void SetUp() override {
        JoinFixture::SetUp();
        if (HasFatalFailure()) return;
        listenFor(kGameQueueSceneExitEvent);
        listenFor("DIALOG_CONNECTGS_START_GAME");
        listenFor("DISMISS_GAME_TOOLTIPS_ACTION");
        cocos2d::Controller::setBackend(&rumbles);
    }
    void TearDown() override {
        cocos2d::Controller::setBackend(nullptr);
        MyUser::setVip(false);
        MyUser::setSvip(false);
        JoinFixture::TearDown();
    }

    static Tarnix::GlsConnectGSInfo assignment(int seconds, int mode = 4) {
        Tarnix::GlsConnectGSInfo info;
        info.regionId = kRegion;
        info.roomId = 40;
        info.gsAddress = "127.0.0.1";
        info.confirmSeconds = info.vipConfirmSeconds = info.svipConfirmSeconds = seconds;
        info.gameId = kGame;
        info.gameMode = Tarnix::Game_Mode(mode);
        return info;
    }
    // The dialog over the running scene, made as the lobby's event 5 makes it.
    DialogConnectGS* offer(const Tarnix::GlsConnectGSInfo& info) {
        DialogConnectGS* dialog = DialogConnectGS::create(nullptr, info);
        if (dialog) dialog->show();
        pump.frames(1);
        return dialog;
    }
    // The user queues (for an arena match with mode 5) and the lobby
    // assigns the front of the queue; whether it did.
    bool queuedAndAssigned(int mode = 4) {
        GLS::StartGameParam start = tileStart();
        start.gameMode = Tarnix::Game_Mode(mode);
        // Counted before the start: an arena's join goes out at once, from
        // its waiting dialog's thread, and may be in before the start returns.
        const size_t before = joins();
        if (gls->startGame(start) != 0 || !waitForJoins(before + 1)) return false;
        return pumpUntil([&] { return server.queueOf(kRegion).size() == 1; }) && server.assignFront(kRegion);
    }
    // The same, and the offer that comes of it.
    DialogConnectGS* assignedThroughTheLobby(int mode = 4) {
        if (!queuedAndAssigned(mode)) return nullptr;
        pumpUntil([&] { return !shown<DialogConnectGS>().empty(); });
        waitForNoWaiting();
        return shown<DialogConnectGS>().empty() ? nullptr : shown<DialogConnectGS>().front();
    }
    bool gone(DialogConnectGS* dialog) {
        return pumpUntil([&] {
            for (DialogConnectGS* shownDialog : shown<DialogConnectGS>()) {
                if (shownDialog == dialog) return false;
            }
            return true;
        });
    }
    static std::string startTitle(DialogConnectGS* dialog) {
        cocos2d::ui::Button* start = dialog->getButton(0);
        auto* line = dynamic_cast<cocos2d::ui::RichText*>(start->getChildByTag(DialogConnectGS::kTagMembershipTitle));
        if (!line) return start->getTitleText();
        line->formatText();
        std::string text;
        for (cocos2d::Node* piece : line->getRenderedNodes()) {
            if (auto* label = dynamic_cast<cocos2d::Label*>(piece)) text += label->getString();
            if (dynamic_cast<cocos2d::Sprite*>(piece)) text += "[icon]";
        }
        return text;
    }
    // The lobby assigns the test game server, and the start's chain finds
    // its answers: the game record, the saves, the decoder check and a CPU
    // score.
    void serveStartsFrom(zerva_test::GameServer& game) {
        std::string error;
        ASSERT_TRUE(game.start(&error)) << error;
        lobbytest::LobbyTestServer::Options options;
        options.gsTcpPort = game.port();
        server.setAssignment(options);
        GamePrecedeCPUScoreTestItem::setBenchmark([] { return 24925; });
        api.answer("GameList", "game_info", webapitest::WebApiReply::ok(R"("game":{"game_id":1001,"game_name":"太空",
            "def_video_width":1280,"def_video_height":720,"mid_bitrate":4000,"controller":3,"category":1,
            "control_pic":""})"));
        api.answer("GameSave", "my_serial_list", webapitest::WebApiReply::ok(R"("serialssave":[{"id":3}])"));
        api.answer("Game", "can_use_hevc", webapitest::WebApiReply::ok(R"("can_use_hevc":1)"));
    }
    void pressPage(DialogConnectGS* dialog, const std::string& title) {
        press(dialog, title);
        pump.frames(2);
    }
    RumbleLog rumbles;
};

}  // namespace lobby_test
