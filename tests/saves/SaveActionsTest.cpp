// What a user does with one save or the shown serial: use it for the next
// start (back on the game detail page), delete, recover, remark, format;
// and how the failures of their requests reach him.
#include "SavesTestSupport.h"
#include "base/CCEventCustom.h"
#include "base/CCInputInjector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/Utils.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailScene.h"
#include "detail/GameDetailSceneBtn.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "saves/FormatSerialDialog.h"
#include "saves/SaveItemLayout.h"
#include "saves/SaveRemarkDialog.h"
#include "saves/SaveScene.h"
#include "saves/SavesPages.h"
#include "saves/SerialListScene.h"
#include "saves/UseSaveDialog.h"
#include "saves/UseTempSaveDialog.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/BigDialogMessage.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"

namespace saves_test {
namespace {

// Drives the save page and its dialogs by focus, pad and button presses against scripted answers.
// A case usually sets the serials with serve, opens the page, takes the first save with
// chooseFirstSave and an option with pickOption, then checks the requests sent and what is left on
// screen. Answers have to be set before the press that sends the request, and request counts taken
// before it, so that a wait cannot be met by an earlier call.
class SaveActionsTest : public SavesFixture {
protected:
    void SetUp() override {
        SavesFixture::SetUp();
        // The detail page opens the save page the saves register.
        registerSavesPages();
        // The detail page's own calls get a bare game and empty answers: what
        // it shows is not asked here, and no message of its own may come
        // over the save page.
        api.answer("GameList", "game_info_with_point", R"({"ret":0,"msg":"ok","game":{"game_id":7}})");
        api.handleUnknown([](const webapitest::WebApiRequest&) { return webapitest::WebApiReply::ok(); });
    }

    // Serials: 1 (latest default) with its saves shaped by `shape`, and
    // `others` more with one save each.
    void serve(int others, const std::function<void(Json::Value&)>& shape = nullptr) {
        // For example, serve(2) lists serial 1 with 500 and two saves, then serials 2 and 3 with
        // 100 and 99 and one save each.
        Json::Value serials(Json::arrayValue);
        Json::Value first = serialJson(1, 500, 2);
        // Shaped before the append, which copies the value: a later change to `first` would not
        // reach the list. Just the first save of serial 1 is changed.
        if (shape) shape(first["gamesaveinfo"][0]);
        serials.append(first);
        for (int i = 0; i < others; ++i) serials.append(serialJson(2 + i, 100 - i, 1));
        serveSerials(serials);
    }

    // Clicks the first card, as A on the focused card.
    void chooseFirstSave(SaveScene* page) {
        // The pad acts on whatever has the focus, so a focus elsewhere must fail here and not open
        // something else. The assertion leaves this helper alone; the case itself goes on and
        // fails where it misses the dialog.
        ASSERT_EQ(cardsOf(page->getSaveList()).front(), FocusManager::getFocusedWidget());
        padStroke(1004);
    }

    // The dialog a choice of the first save opened: A on option `choice`.
    void pickOption(int choice) {
        // The choice must be one the dialog offers: getOption gives null for a copy that is not on
        // offer.
        auto* dialog = standing<UseSaveDialog>();
        ASSERT_NE(nullptr, dialog);
        pressWidget(dialog->getOption(choice));
    }

    // The detail page's requests follow one another, each behind a waiting
    // dialog of its own: the page is settled once none has come for a while.
    GameDetailScene* openDetailPage() {
        GameDetailScene* detail = GameDetailScene::create(kGameId);
        director()->pushScene(detail);
        int quietFrames = 0;
        EXPECT_TRUE(pumpUntil([&] {
            // One waiting dialog sets the count back to zero. After 12 quiet checks and a new
            // dialog, another 20 in a row are needed, so the gap between two requests is not taken
            // for the end.
            quietFrames = descendantsOf<DialogWaiting>(director()->getRunningScene()).empty() ? quietFrames + 1 : 0;
            return quietFrames >= 20;
        }));
        return detail;
    }

    // Savesets-changed pushes heard in the delete case. The test framework builds a new fixture
    // for each test, so it starts at 0.
    int lobbyEvents = 0;
};

TEST_F(SaveActionsTest, TheDetailPagesSaveButtonOpensTheSavePage) {
    serve(0);
    GameDetailScene* detail = openDetailPage();
    // Goes through the registration made in SetUp: the detail page opens the save page, not the
    // test.
    pressWidget(detail->getLayer()->getSaveBtn());
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<SaveScene*>(director()->getRunningVirtualScene()) != nullptr; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    auto* page = dynamic_cast<SaveScene*>(director()->getRunningVirtualScene());
    EXPECT_EQ(1, page->getSerialId());
    // The last call is the save page's own; parameters are compared as the text that went over the
    // wire.
    EXPECT_EQ("7", callsOf("my_serial_list").back().param("gameid"));
}

TEST_F(SaveActionsTest, UsingASaveFillsTheChosenSaveAndReturnsToTheDetailPage) {
    struct Case {
        const char* name;
        bool writeBack;
        int modId;       // of the save
        int storedMod;   // what the detail page gets
        bool marketBetween;
        int serials;
    };
    // The stored mod is the save's own, with one exception: a read-only start with mod 0 stores
    // -1, while a write-back start with mod 0 keeps 0. The market rows put a further scene between
    // the detail page and the save page, and the serial count shows that the result does not
    // depend on it.
    const std::vector<Case> cases = {
        {"write back, one serial", true, 0, 0, false, 1},
        {"write back, two serials", true, 3, 3, false, 2},
        {"read only, mod 0", false, 0, -1, false, 2},
        {"read only, mod 4", false, 4, 4, false, 1},
        {"from the market, one serial", true, 3, 3, true, 1},
        {"from the market, two serials", false, 3, 3, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.serials - 1, [&](Json::Value& save) { save["mod_id"] = c.modId; });
        GameDetailScene* detail = openDetailPage();
        // With this scene in between, going back one step would not be enough; the return has to
        // reach the detail page itself.
        if (c.marketBetween) {
            director()->pushScene(ZervaScene::create());
            pump.frames(1);
        }
        SaveScene* page = openSavePage();
        chooseFirstSave(page);
        pickOption(UseSaveDialog::kUse);
        auto* confirm = standing<BigDialogMessage>();
        ASSERT_NE(nullptr, confirm);
        EXPECT_EQ(nullptr, standing<UseSaveDialog>());
        // Taken before the press, because the report of a read-only start arrives some time after
        // it.
        const std::vector<int> before = reportedActions();
        // Button 0 starts with write back, button 1 read only.
        pressWidget(confirm->getButton(c.writeBack ? 0 : 1));
        EXPECT_EQ(c.writeBack, GameDetailScene::s_pendingStartWithSave);
        EXPECT_EQ(1, GameDetailScene::s_pendingSerialId);
        // 100 is the id of the first save of serial 1; the delete, recover and remark cases find
        // the same id in their requests.
        EXPECT_EQ(100, GameDetailScene::s_pendingSaveId);
        EXPECT_EQ(c.storedMod, GameDetailScene::s_pendingModId);
        EXPECT_TRUE(pumpUntilRunning(detail));
        if (!c.writeBack) {
            EXPECT_TRUE(pumpUntil([&] { return reportedActions().size() > before.size(); }));
            // Here 100 is a reported action, not the save id checked above.
            EXPECT_EQ(100, reportedActions().back());
        }
        // Each round opens its own detail page, so the stack goes back to the root before the
        // next.
        director()->popToRootScene();
        pump.frames(2);
    }
}

TEST_F(SaveActionsTest, UsingASaveWithNoDetailPageBelowStartsNothing) {
    serve(1);
    // Some page that is not a detail page, so the use of the save has nowhere to return to.
    director()->pushScene(ZervaScene::create());
    pump.frames(1);
    SaveScene* page = openSavePage();
    chooseFirstSave(page);
    pickOption(UseSaveDialog::kUse);
    pressWidget(standing<BigDialogMessage>()->getButton(0));
    pump.frames(2);
    // -1 shows that no serial was stored for a start.
    EXPECT_EQ(-1, GameDetailScene::s_pendingSerialId);
    // The root, the plain page and the save page made three; the save page has closed and no other
    // page came in its place.
    EXPECT_EQ(2, director()->getSceneStackSize());  // the root and the page below
    EXPECT_NE(page, director()->getRunningVirtualScene());
}

TEST_F(SaveActionsTest, AnUploadingSaveCanNeitherBeUsedNorCopied) {
    serve(1, [](Json::Value& save) { save["upload_time"] = 0; });
    Json::Value serials(Json::arrayValue);
    Json::Value mine = serialJson(1, 500, 1);
    // An upload time of 0 is what marks a save as still uploading.
    mine["gamesaveinfo"][0]["upload_time"] = 0;
    serials.append(mine);
    // The second serial is bought and on sale so that the copy option is there at all; without it
    // the second round would have nothing to press.
    Json::Value bought = serialJson(2, 100, 1);
    bought["is_buy"] = 1;
    bought["is_sale"] = 1;
    serials.append(bought);
    serveSerials(serials);
    SaveScene* page = openSavePage();
    chooseFirstSave(page);
    // The refusal leaves the options open, so the second choice is made on the same dialog without
    // going back to the card. Clearing the toasts first makes the text found belong to this
    // choice.
    for (int choice : {UseSaveDialog::kUse, UseSaveDialog::kCopy}) {
        clearToasts();
        pickOption(choice);
        pump.frames(1);
        EXPECT_EQ(std::vector<std::string>{Utils::getString("gameinfo_save_uploading_tips")}, toastTexts());
        EXPECT_NE(nullptr, standing<UseSaveDialog>());
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(nullptr, standing<BigDialogMessage>());
    }
}

TEST_F(SaveActionsTest, CopyIsOfferedOnlyWithAnotherBoughtMarketSerial) {
    struct Case {
        int isBuy, isSale;
        bool offered;
    };
    // One row with both flags and two with a single flag each: neither flag is enough alone. They
    // are set on serial 2, while the chosen save is in serial 1.
    for (const Case& c : std::vector<Case>{{1, 1, true}, {1, 0, false}, {0, 1, false}}) {
        Json::Value serials(Json::arrayValue);
        serials.append(serialJson(1, 500, 1));
        Json::Value other = serialJson(2, 100, 1);
        other["is_buy"] = c.isBuy;
        other["is_sale"] = c.isSale;
        serials.append(other);
        serveSerials(serials);
        SaveScene* page = openSavePage();
        chooseFirstSave(page);
        auto* dialog = standing<UseSaveDialog>();
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(c.offered, dialog->getOption(UseSaveDialog::kCopy) != nullptr) << c.isBuy << c.isSale;
        // This key closes the options without a choice.
        padStroke(1005);
        pump.frames(1);
        EXPECT_EQ(nullptr, standing<UseSaveDialog>());
        // The next row needs a new page, since the serials are loaded when it opens.
        director()->popScene();
        pump.frames(1);
    }
}

TEST_F(SaveActionsTest, ADeleteSendsTheSavesChangedEventAndReloads) {
    serve(0);
    SaveScene* page = openSavePage();
    auto* listener = director()->getEventDispatcher()->addCustomEventListener(
        GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
            // The event's data is read as a push once the code is known to be 6; the order of the
            // checks guards the cast. Of those pushes, just type 2 counts.
            auto* data = static_cast<GLSEventData*>(event->getUserData());
            if (data && data->code == 6 && static_cast<Tarnix::GlsPush*>(data->data)->type == 2) ++lobbyEvents;
        });
    // The reload after the delete shows the serial emptied.
    api.answer(kModule, "save_del", webapitest::WebApiTestServer::success());
    chooseFirstSave(page);
    pickOption(UseSaveDialog::kDelete);
    ASSERT_EQ(1u, messages().size());
    EXPECT_EQ(Utils::getString("save_del_tips"), webapi_test::messageOf(messages().front()));
    // Cancel leaves the options open; sure sends the delete.
    pressWidget(messages().front()->getButton(0));
    pump.frames(1);
    EXPECT_NE(nullptr, standing<UseSaveDialog>());
    pickOption(UseSaveDialog::kDelete);
    // The emptied list has to be served before sure is pressed, because the reload follows the
    // delete by itself.
    Json::Value emptied(Json::arrayValue);
    emptied.append(serialJson(1, 500, 0));
    serveSerials(emptied);
    // Opening the page has already loaded the list once, so the wait below looks for a growth of
    // the count and not for a first call.
    const size_t loads = callsOf("my_serial_list").size();
    pressWidget(messages().front()->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return callsOf("my_serial_list").size() > loads; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(1, lobbyEvents);
    // Exactly one request for two openings of the question: the cancelled one sent nothing.
    const auto del = callsOf("save_del");
    ASSERT_EQ(1u, del.size());
    EXPECT_EQ("100", del[0].param("saveid"));
    EXPECT_EQ("7", del[0].param("gameid"));
    // The cards stay as empty slots, whose save id is -1.
    for (SaveItemLayout* card : cardsOf(page->getSaveList())) EXPECT_EQ(-1, card->getSave().id());
    EXPECT_EQ(nullptr, standing<UseSaveDialog>());
    // Searched for anywhere in the list, as other actions may be reported before or after it, and
    // waited for because the reports arrive on their own.
    EXPECT_TRUE(pumpUntil([&] {
        const auto ids = reportedActions();
        return std::find(ids.begin(), ids.end(), 98) != ids.end();
    }));
    director()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(SaveActionsTest, AFailedUploadIsRecoveredFromItsTemporaryCopy) {
    // Type 11 stands for a failed upload and brings up UseTempSaveDialog in place of the usual
    // options. The upload time is left as it is.
    serve(0, [](Json::Value& save) { save["save_type"] = 11; });
    SaveScene* page = openSavePage();
    api.answer(kModule, "recovery_tmp_to_save", webapitest::WebApiTestServer::success());
    chooseFirstSave(page);
    auto* options = standing<UseTempSaveDialog>();
    ASSERT_NE(nullptr, options);
    EXPECT_TRUE(options->isUploadFailedForm());
    pressWidget(options->getUseOption());
    ASSERT_EQ(1u, messages().size());
    const size_t loads = callsOf("my_serial_list").size();
    // As with the delete, button 1 confirms and the request goes out only now.
    pressWidget(messages().front()->getButton(1));
    // A successful recovery reloads the list; that second load is the sign that the answer was
    // handled.
    ASSERT_TRUE(pumpUntil([&] { return callsOf("my_serial_list").size() > loads; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    ASSERT_EQ(1u, callsOf("recovery_tmp_to_save").size());
    EXPECT_EQ("100", callsOf("recovery_tmp_to_save")[0].param("saveid"));
    EXPECT_EQ(nullptr, standing<UseTempSaveDialog>());
}

TEST_F(SaveActionsTest, ARemarkArrivesEncodedAndChangesOnlyItsCard) {
    serve(0);
    SaveScene* page = openSavePage();
    chooseFirstSave(page);
    pickOption(UseSaveDialog::kRemark);
    auto* dialog = standing<SaveRemarkDialog>();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(dialog->getInput(), FocusManager::getFocusedWidget());

    // Refused first: the dialog and its text stay.
    api.answerOnce(kModule, "set_save_desc", webapitest::WebApiReply::failure(5, "备注含有敏感词"));
    // Chinese characters, a space and plain letters in one text, so that the encoding of each kind
    // shows in the query below.
    dialog->getInput()->setString("第一关 Boss");
    pressWidget(dialog->getSubmitButton());
    ASSERT_TRUE(pumpUntil([&] { return callsOf("set_save_desc").size() == 1; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(1);
    // The same dialog object, not a new one of its kind, so the typed text could not have been
    // lost and filled in again.
    EXPECT_EQ(dialog, standing<SaveRemarkDialog>());
    EXPECT_EQ("第一关 Boss", dialog->getInput()->getString());
    // The toast is the service's message with its code in brackets: message and 5 give "...(5)".
    EXPECT_EQ(std::vector<std::string>{"备注含有敏感词(5)"}, toastTexts());

    api.answerOnce(kModule, "set_save_desc", webapitest::WebApiTestServer::success());
    // Pressed again without typing: the second request carries the text kept from the first try.
    pressWidget(dialog->getSubmitButton());
    ASSERT_TRUE(pumpUntil([&] { return callsOf("set_save_desc").size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    const auto sent = callsOf("set_save_desc");
    // The raw query is checked, since a decoded parameter would hide the form. Each Chinese
    // character is three UTF-8 bytes and so three escapes, the first being %E7%AC%AC, and the
    // space is %20, not a plus sign. Index 1 is the second request; the refused one is at 0.
    EXPECT_NE(std::string::npos, sent[1].query.find("saveid=100&desc=%E7%AC%AC%E4%B8%80%E5%85%B3%20Boss"))
        << sent[1].query;
    EXPECT_EQ(nullptr, standing<SaveRemarkDialog>());
    const auto cards = cardsOf(page->getSaveList());
    EXPECT_EQ("第一关 Boss", cards[0]->remarkLabel()->getString());
    EXPECT_TRUE(cards[0]->remarkBanner()->isVisible());
    // serve gives serial 1 two saves, so there is a second card to stay untouched.
    EXPECT_FALSE(cards[1]->remarkBanner()->isVisible());
}

TEST_F(SaveActionsTest, FormattingWaitsFiveSecondsSendsOnceAndCanBeTriedAgain) {
    serve(0);
    SaveScene* page = openSavePage();
    pressWidget(page->getFormatButton());
    auto* dialog = standing<FormatSerialDialog>();
    ASSERT_NE(nullptr, dialog);
    const std::string title = Utils::getString("serial_format_dialog_btn_title");
    EXPECT_EQ(title + "(5S)", dialog->confirmButton->getTitleText());
    // The clock is moved a second at a time: the title counts 4, 3, 2, 1, and a press at each of
    // these steps must send nothing.
    for (int left = 4; left >= 1; --left) {
        pump.advance(1.0);
        EXPECT_EQ(title + "(" + std::to_string(left) + "S)", dialog->confirmButton->getTitleText());
        pressWidget(dialog->confirmButton);
        EXPECT_TRUE(callsOf("save_del_by_serial").empty());
    }
    // The fifth second ends the wait, and the title loses its counter.
    pump.advance(1.0);
    EXPECT_EQ(title, dialog->confirmButton->getTitleText());

    // Refused: confirm is enabled again, the dialog stays.
    api.answerOnce(kModule, "save_del_by_serial", webapitest::WebApiReply::failure(5, "稍后再试"));
    // A double click: the first disables the button.
    const cocos2d::Vec2 confirm = dialog->confirmButton->getParent()->convertToWorldSpace(
        dialog->confirmButton->getPosition() + cocos2d::Vec2(20, 20));
    // Both taps go to one point worked out beforehand, with no pumping between them, so the second
    // comes before the answer to the first.
    cocos2d::InputInjector::getInstance()->tap(confirm);
    cocos2d::InputInjector::getInstance()->tap(confirm);
    ASSERT_TRUE(pumpUntil([&] { return !callsOf("save_del_by_serial").empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // Gives a second request, if there were one, time to show before the calls are counted.
    pump.frames(2);
    EXPECT_EQ(1u, callsOf("save_del_by_serial").size());
    EXPECT_EQ("1", callsOf("save_del_by_serial")[0].param("serialid"));
    EXPECT_TRUE(dialog->confirmButton->isEnabled());
    EXPECT_EQ(dialog, standing<FormatSerialDialog>());
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ("稍后再试(5)", webapi_test::messageOf(messages().back()));
    // The failure message stands over the dialog and has to go before confirm can be pressed
    // again.
    pressWidget(messages().back()->getButton(1));  // sure
    pump.frames(1);

    api.answerOnce(kModule, "save_del_by_serial", webapitest::WebApiTestServer::success());
    const size_t loads = callsOf("my_serial_list").size();
    // Pressed without moving the clock: after a refusal the five seconds do not start over.
    pressWidget(dialog->confirmButton);
    ASSERT_TRUE(pumpUntil([&] { return callsOf("my_serial_list").size() > loads; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // Success closes the dialog, where the refusal had left it open.
    EXPECT_EQ(nullptr, standing<FormatSerialDialog>());
}

TEST_F(SaveActionsTest, FailuresOfTheListShowByTheirKind) {
    struct Case {
        const char* name;
        webapitest::WebApiReply reply;
        std::string toast;    // the page's own toast
        std::string message;  // the retry message, "" for none
    };
    // A refusal shows twice, as a toast with the bare text and as a message with the code added.
    // An expired login and the quiet code give the toast alone, a dropped connection the message
    // alone. "?" means that a message must come but its wording is not compared.
    const std::vector<Case> cases = {
        {"dropped", webapitest::WebApiReply::dropped(), "", "?"},
        {"refused", webapitest::WebApiReply::failure(5, "服务繁忙"), "服务繁忙", "服务繁忙(5)"},
        {"login expired", webapitest::WebApiReply::failure(-1024, "登录已过期"), "登录已过期", ""},
        {"quiet", webapitest::WebApiReply::failure(100000005, "无"), "无", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api.answerOnce(kModule, "my_serial_list", c.reply);
        // The calls add up over the rows, so each row counts from here. The first row starts at 0
        // and ends at 2; the second starts at 2 and waits for 4.
        const size_t before = callsOf("my_serial_list").size();
        SaveScene* page = SaveScene::create(kGameId, ptc::gameinfo_entity());
        director()->pushScene(page);
        ASSERT_TRUE(pumpUntil([&] { return callsOf("my_serial_list").size() > before; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        EXPECT_EQ(c.toast.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.toast}, toastTexts());
        if (c.message.empty()) {
            EXPECT_TRUE(messages().empty());
        } else {
            ASSERT_EQ(1u, messages().size());
            // The order of the titles is also the order of the buttons: 0 is retry, 1 is sure.
            EXPECT_EQ(std::vector<std::string>({Utils::getString("common_retry"), Utils::getString("common_sure")}),
                      webapi_test::buttonTitles(messages().front()));
            if (c.message != "?") {
                EXPECT_EQ(c.message, webapi_test::messageOf(messages().front()));
            }
            // Retry sends the same request again.
            serveSerials(Json::Value(Json::arrayValue));
            // The failing answer was set for one request, so the retry gets the empty list and
            // succeeds.
            pressWidget(messages().front()->getButton(0));
            ASSERT_TRUE(pumpUntil([&] { return callsOf("my_serial_list").size() == before + 2; }));
            ASSERT_TRUE(pumpUntilNoWaiting());
            const auto calls = callsOf("my_serial_list");
            // `before` is the index of the row's first request and `before + 1` that of its retry.
            EXPECT_EQ(calls[before].query, calls[before + 1].query);
        }
        // Holds for the rows with a retry too, because the retry is answered with no serials.
        EXPECT_TRUE(page->getShownSaves().empty());
        // Only an expired login reaches the expiry handling.
        EXPECT_EQ(std::string(c.name) == "login expired" ? std::vector<std::string>{"登录已过期"}
                                                         : std::vector<std::string>{},
                  expired);
        // The rows share one fixture: toasts, messages and the recorded expiry must go, or the
        // next row would count them as its own.
        clearToasts();
        for (DialogMessage* message : messages()) message->dismiss();
        expired.clear();
        director()->popToRootScene();
        pump.frames(2);
    }
}

}  // namespace
}  // namespace saves_test
