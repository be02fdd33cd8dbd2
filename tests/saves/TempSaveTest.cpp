// The temporary saves of a serial: the row for 0, 1 and 8 saves, moving one
// into the serial and deleting one.
#include "SavesTestSupport.h"
#include "core/Utils.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "saves/SaveItemLayout.h"
#include "saves/SaveSerialItemLayout.h"
#include "saves/TempSaveScene.h"
#include "saves/UseSaveDialog.h"
#include "saves/UseTempSaveDialog.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIText.h"

namespace saves_test {
namespace {

class TempSaveTest : public SavesFixture {
protected:
    // Serves `saves` temporary saves with ids from 500 up. They go into tmp_save_serial, while the
    // serial beside them has no saves of its own. A negative `uploadTime` keeps the day-old time
    // from saveJson; 0 makes the saves count as still uploading. A later call replaces the answer
    // for the requests that follow, also for a page already open.
    void serveTemporary(int saves, int serialId = 4, int uploadTime = -1) {
        Json::Value answer;
        answer["ret"] = 0;
        answer["msg"] = "ok";
        answer["tmp_serials"]["serial_info"] = serialJson(serialId, 10, 0);
        answer["tmp_serials"]["tmp_save_serial"] = Json::Value(Json::arrayValue);
        for (int i = 0; i < saves; ++i) {
            Json::Value save = saveJson(500 + i, serialId);
            save["isautobkup"] = 1;
            if (uploadTime >= 0) save["upload_time"] = uploadTime;
            answer["tmp_serials"]["tmp_save_serial"].append(save);
        }
        api.answer(kModule, "tmp_serial_list", jsonText(answer));
    }

    TempSaveScene* openTemp(int serialId) {
        // Counted before the push, because the request log keeps the calls of pages opened earlier
        // in the same test. Waiting for one call in all would be over at once on a second opening.
        const size_t before = callsOf("tmp_serial_list").size();
        TempSaveScene* page = TempSaveScene::create(kGameId, serialId);
        director()->pushScene(page);
        EXPECT_TRUE(pumpUntil([&] { return callsOf("tmp_serial_list").size() > before; }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return page;
    }
};

TEST_F(TempSaveTest, TheRowShowsTheTemporarySavesPaddedToSix) {
    struct Case {
        int saves;
        size_t cards;
    };
    // None and one save are filled up to six cards; eight are past six and get no padding.
    for (const Case& c : std::vector<Case>{{0, 6}, {1, 6}, {8, 8}}) {
        SCOPED_TRACE(c.saves);
        serveTemporary(c.saves);
        TempSaveScene* page = openTemp(-1);
        EXPECT_EQ("serialid=-1", "serialid=" + callsOf("tmp_serial_list").back().param("serialid"));
        // The page was opened with -1 and takes its serial id, 4, from the answer.
        EXPECT_EQ(4, page->getSerialId());
        const auto cards = cardsOf(page->getSaveList());
        ASSERT_EQ(c.cards, cards.size());
        EXPECT_EQ(c.saves > 0, cards[0]->isNewSave());
        EXPECT_EQ(cards[0], FocusManager::getFocusedWidget());
        // The padding cards hold a save with id -1. With eight saves there are none, and the loop
        // doesn't run.
        for (size_t i = static_cast<size_t>(c.saves); i < cards.size(); ++i) EXPECT_EQ(-1, cards[i]->getSave().id());
        EXPECT_EQ("存档位4", page->getSerialItem()->getNameText()->getString());
        // An empty slot opens nothing.
        pressWidget(cards.back());
        // The last card is padding for 0 and 1 saves but the eighth save for 8, so only the last
        // case opens the dialog.
        EXPECT_EQ(c.saves == 8, standing<UseTempSaveDialog>() != nullptr);
        // Back to the root, which also takes the dialog away before the next case opens its page.
        director()->popToRootScene();
        pump.frames(2);
    }
    EXPECT_NE(std::string::npos, callsOf("tmp_serial_list").front().query.find("gameid=7&serialid=-1"));
}

TEST_F(TempSaveTest, AMoveReturnsToTheSavePageAndAnUploadingSaveIsRefused) {
    serveTemporary(1, 4, 0);
    TempSaveScene* uploading = openTemp(4);
    // The stroke names no widget: it acts on the card the page itself has focused, the first one,
    // which is save 500.
    padStroke(1004);
    auto* options = standing<UseTempSaveDialog>();
    ASSERT_NE(nullptr, options);
    EXPECT_FALSE(options->isUploadFailedForm());
    pressWidget(options->getUseOption());
    pump.frames(1);
    // An upload time of 0 stops the move at the first step: a toast, and no dialog asking to go
    // on.
    EXPECT_EQ(std::vector<std::string>{Utils::getString("gameinfo_save_uploading_tips")}, toastTexts());
    EXPECT_TRUE(messages().empty());
    director()->popToRootScene();
    pump.frames(2);
    (void)uploading;

    // The same path with a day-old upload time: now the option leads to a question, and button 1
    // sends the move.
    serveTemporary(1, 4);
    api.answer(kModule, "move_tmp_save_to_serial", webapitest::WebApiTestServer::success());
    openTemp(4);
    padStroke(1004);
    pressWidget(standing<UseTempSaveDialog>()->getUseOption());
    ASSERT_EQ(1u, messages().size());
    pressWidget(messages().front()->getButton(1));  // continue
    // A successful move closes the page by itself, and the options dialog must be gone with it.
    ASSERT_TRUE(pumpUntilRunning(root));
    ASSERT_EQ(1u, callsOf("move_tmp_save_to_serial").size());
    EXPECT_EQ("500", callsOf("move_tmp_save_to_serial")[0].param("saveid"));
    EXPECT_EQ(nullptr, standing<UseTempSaveDialog>());
}

TEST_F(TempSaveTest, ADeleteReportsAndReloads) {
    serveTemporary(2, 4);
    api.answer(kModule, "del_tmp_save", webapitest::WebApiTestServer::success());
    TempSaveScene* page = openTemp(4);
    padStroke(1004);
    pressWidget(standing<UseTempSaveDialog>()->getDeleteOption());
    ASSERT_EQ(1u, messages().size());
    // Set after the page has loaded and before the delete is confirmed, so that the reload alone
    // gets it. The change from serial 4 to 5 then proves that the page was built again from the
    // second answer.
    serveTemporary(1, 5);
    pressWidget(messages().front()->getButton(1));  // sure
    // One call from the opening and one from the reload after the delete.
    ASSERT_TRUE(pumpUntil([&] { return callsOf("tmp_serial_list").size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    ASSERT_EQ(1u, callsOf("del_tmp_save").size());
    EXPECT_EQ("500", callsOf("del_tmp_save")[0].param("saveid"));
    EXPECT_EQ(5, page->getSerialId());
    EXPECT_EQ("存档位5", page->getSerialItem()->getNameText()->getString());
    // The report is a request of its own and may come after the reload, so it is waited for, not
    // checked once.
    EXPECT_TRUE(pumpUntil([&] {
        const auto ids = reportedActions();
        return std::find(ids.begin(), ids.end(), 98) != ids.end();
    }));
}

TEST_F(TempSaveTest, ARefusedMoveKeepsThePageAndOffersTheSameMoveAgain) {
    serveTemporary(1, 4);
    api.answerOnce(kModule, "move_tmp_save_to_serial", webapitest::WebApiReply::failure(3, "存档位已满"));
    TempSaveScene* page = openTemp(4);
    // Calls the move directly, past the options and the question, so that the one dialog expected
    // below can only come from the refusal.
    page->moveTempSaveToSerial(page->getShownSaves().front());
    ASSERT_TRUE(pumpUntil([&] { return callsOf("move_tmp_save_to_serial").size() == 1; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(1);
    EXPECT_EQ(page, director()->getRunningVirtualScene());
    ASSERT_EQ(1u, messages().size());
    EXPECT_EQ("存档位已满(3)", webapi_test::messageOf(messages().front()));
    // The retry is refused too, but with a code for which no dialog is put up, unlike the 3 above.
    // The list of messages must therefore be empty afterwards.
    api.answerOnce(kModule, "move_tmp_save_to_serial", webapitest::WebApiReply::failure(100000005, ""));
    pressFocused(messages().front()->getButton(0));
    ASSERT_TRUE(pumpUntil([&] { return callsOf("move_tmp_save_to_serial").size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(1);
    EXPECT_TRUE(messages().empty());
    // The retry has to send the same save again, so the two queries are compared whole.
    EXPECT_EQ(callsOf("move_tmp_save_to_serial")[0].query, callsOf("move_tmp_save_to_serial")[1].query);
}

}  // namespace
}  // namespace saves_test
