// The saved battle videos page as the user meets it: the own page and
// another user's, the paging by ten, a video still processing, and the own
// videos' actions (watch, share, rename, delete) with the rename dialog,
// against the test web API's handlers, which change the saved list as the
// service does.
#include <string>
#include <vector>

#include "ArenaVideoTestSupport.h"
#include "api_support/UnlitQuestion.h"
#include "arena/MyArenaVideoGridView.h"
#include "arena/MyArenaVideoListItem.h"
#include "arena/MyArenaVideoScene.h"
#include "arena/ProcessBattleVideoDialog.h"
#include "arena/ProcessBattleVideoDialogItem.h"
#include "arena/UpdateVideoNameDialog.h"
#include "battle/SaveVideoDialog.h"
#include "core/CoreSettings.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "2d/CCLabel.h"
#include "ui/LabelFadeout.h"
#include "ui/TextInput.h"
#include "ui/TvShareVideoQrDialog.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "ui/UITextField.h"
#include "video/MyShortVideoScene.h"
#include "video/PlayGameShortVideoScene.h"

namespace {

using arena_video_test::battleVideo;
using arena_video_test::kOtherAccount;
using arena_video_test::VideoPagesFixture;
using cocos2d::EventKeyboard;

class MyArenaVideoTest : public VideoPagesFixture {
protected:
    // The site address is a static setting that outlives the fixture. Resetting it here also
    // covers a test that stopped at a failed assertion.
    void TearDown() override {
        CoreSettings::setSiteAddress("");
        VideoPagesFixture::TearDown();
    }

    // Adds to the saved list and does not replace it, so a test that serves several cases clears
    // the list first. With the default first id the tile at index i shows fight i + 1, which is
    // how the tests below pair tiles with ids.
    void serveSaved(int count, int firstId = 1) {
        edit([&](State& s) {
            for (int i = 0; i < count; ++i) {
                s.saved.append(battleVideo(firstId + i, "录像" + std::to_string(firstId + i)));
            }
        });
    }
    // An account id of -1 asks for the player's own page. The page returned may have no grid, as
    // after a failed first request.
    MyArenaVideoScene* open(int accountId = -1, bool fromShorts = false) {
        MyArenaVideoScene* page = push(MyArenaVideoScene::create(accountId, fromShorts));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return page;
    }
    // Null both when the page has no grid and when the grid has no tile at the index, for example
    // because it is scrolled out of view.
    static MyArenaVideoListItem* tileAt(MyArenaVideoScene* page, ssize_t index) {
        return page->getGrid() ? page->getGrid()->itemAt(index) : nullptr;
    }
    // The end of the list is at the container's maximum offset and the top at its minimum. The
    // jump is not animated, and the scroll handler is called by hand so that the grid's
    // near-the-end check runs at once. The page must have a grid.
    void scrollToEnd(MyArenaVideoScene* page) {
        GridView* table = page->getGrid()->getTable();
        table->setContentOffset(cocos2d::Vec2(0, table->maxContainerOffset().y), false);
        page->getGrid()->scrollViewDidScroll(table);
        pump.frames(1);
    }
    // Opens the actions dialog of the tile and picks the action's row.
    void chooseAction(MyArenaVideoScene* page, ssize_t index, int action) {
        // A failed ASSERT below ends only this helper; the calling test goes on with its next
        // line.
        click(pump, tileAt(page, index));
        ProcessBattleVideoDialog* dialog = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (dialog = shown<ProcessBattleVideoDialog>()) != nullptr; }));
        auto* list = dynamic_cast<cocos2d::ui::ListView*>(
            dialog->getContent()->getChildByTag(ProcessBattleVideoDialog::kListTag));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getItems().size(), 4u);
        EXPECT_EQ(FocusManager::getFocusedWidget(), list->getItem(0)) << "watch has the focus";
        // The action constants double as row indexes, so their values have to match the order of
        // the four rows in the dialog.
        FocusManager::setFocus(list->getItem(static_cast<ssize_t>(action)));
        // The right arrow acts as a click on the focused row.
        keyStroke(EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
        ASSERT_TRUE(pumpUntil([&] { return shown<ProcessBattleVideoDialog>() == nullptr; }))
            << "the dialog closes at once";
    }
    // Gives the first dialog of the type that is up, or null. A test that opens the same kind
    // twice has to wait for the first to go, or it may be handed the old one.
    template <class D>
    D* shown() const {
        for (D* found : catalogue_test::dialogsOf<D>()) return found;
        return nullptr;
    }
    std::vector<int> fightIds(MyArenaVideoScene* page) const {
        std::vector<int> ids;
        for (const auto& video : page->getVideos()) ids.push_back(video.fight_id());
        return ids;
    }
    // Every tile on screen shows the record at its own index.
    void expectTilesMatch(MyArenaVideoScene* page) {
        // The index in the records and the index in the grid must agree. Tiles out of view are
        // null and skipped, so a test that depends on a certain tile asserts it separately.
        for (ssize_t i = 0; i < static_cast<ssize_t>(page->getVideos().size()); ++i) {
            if (MyArenaVideoListItem* tile = tileAt(page, i)) {
                EXPECT_EQ(tile->getVideoName()->getLabel()->getString(), page->getVideos()[static_cast<size_t>(i)].video_name())
                    << i;
            }
        }
    }
};

TEST_F(MyArenaVideoTest, TheOwnPageTitlesItselfFocusesTheFirstTileAndNeverPagesNineVideos) {
    // Nine is one short of the ten rows asked for, so the first answer already tells the page that
    // nothing follows.
    serveSaved(9);
    MyArenaVideoScene* page = open();
    const auto first = calls("video", "my_arena_video_list");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].param("account_id"), "-1");
    EXPECT_EQ(first[0].param("row"), "10");
    EXPECT_EQ(first[0].param("page"), "1");
    ASSERT_NE(page->getTitle(), nullptr);
    EXPECT_EQ(page->getTitle()->getString(), Utils::getString("my_arena_video_title"));
    EXPECT_EQ(FocusManager::getFocusedWidget(), tileAt(page, 0));
    MyArenaVideoListItem* tile = tileAt(page, 0);
    // The thumbs are 1 + 2, and the play count of fight 1 is 30 + 1 = 31.
    EXPECT_EQ(tile->getThumbs()->getString(), "3");
    EXPECT_EQ(tile->getPlayState()->getString(), Utils::formatLocalized("playcount_d_lab", 31));
    EXPECT_FALSE(page->getGrid()->getHasMore());
    // Reaching the end twice would send a request for page 2 if the short first page had left
    // paging on.
    scrollToEnd(page);
    scrollToEnd(page);
    EXPECT_EQ(calls("video", "my_arena_video_list").size(), 1u);
}

// The dialog that keeps a fight's video sends the player to this page by
// the title the page shows.
TEST_F(MyArenaVideoTest, TheSaveDialogNamesThisPageByItsTitle) {
    serveSaved(1);
    MyArenaVideoScene* page = open();
    ASSERT_NE(page->getTitle(), nullptr);
    // The dialog names the page between Chinese quotation marks, so the search includes them and
    // does not match the bare words elsewhere.
    const std::string quoted = "“" + page->getTitle()->getString() + "”";
    SaveVideoDialog* save = SaveVideoDialog::create(nullptr, "决胜局", 20);
    ASSERT_NE(save, nullptr);
    save->show();
    pump.frames(1);
    // Exactly one label has to carry the quoted title. If the page's title and the dialog's text
    // drift apart, the count falls to 0.
    int naming = 0;
    for (auto* words : webapi_test::descendantsOf<cocos2d::Label>(save)) {
        naming += words->getString().find(quoted) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(naming, 1) << "no words of the dialog name " << quoted;
    save->dismiss();
    pump.frames(2);
}

TEST_F(MyArenaVideoTest, AnEmptyOrFailedFirstPageShowsNoTitleAndNoTiles) {
    struct Case {
        int ret;
        bool grid;
    };
    // An empty but successful answer still builds a grid, only without tiles; a refusal or a
    // dropped connection builds none. In all three cases the title stays away.
    const Case cases[] = {{0, true}, {5, false}, {arena_video_test::kDropped, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ret);
        edit([&](State& s) { s.savedRet = c.ret; });
        MyArenaVideoScene* page = open();
        EXPECT_EQ(page->getTitle(), nullptr);
        EXPECT_EQ(page->getGrid() != nullptr, c.grid);
        if (c.ret == 5) {
            // The toast joins the service's message and its ret: "busy" and 5.
            EXPECT_TRUE(waitForToast("busy(5)"));
        }
        if (page->getGrid()) {
            EXPECT_EQ(tileAt(page, 0), nullptr);
            scrollToEnd(page);
        }
        // The pointer difference is the index of the case, so the first expects one request in
        // all, the second two, the third three. It works only because c is a reference into the
        // array. The scroll on the empty grid must add no request.
        EXPECT_EQ(calls("video", "my_arena_video_list").size(), static_cast<size_t>(&c - cases + 1));
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(MyArenaVideoTest, AFullPageAsksForTheNextOnceAndAShortOneEndsThePaging) {
    struct Case {
        int total;
        int failFrom;
        int nextPage;
        bool hasMore;
        size_t shown;
    };
    // The next page moves past 2 only when page 2 comes back full. Of 20 videos it brings ten, so
    // page 3 is next; of 13 it brings three and of 10 none, which ends the paging. When page 2 is
    // dropped, the page keeps its ten videos, still expects more and still has page 2 as the next.
    const Case cases[] = {{20, 1000, 3, true, 20}, {13, 1000, 2, false, 13}, {10, 1000, 2, false, 10},
                          {20, 2, 2, true, 10}};
    for (const Case& c : cases) {
        // Makes a different number for each case, although two of them have the same total: 20 *
        // 10 + 1000 = 1200 and 20 * 10 + 2 = 202.
        SCOPED_TRACE(c.total * 10 + c.failFrom);
        edit([&](State& s) {
            // serveSaved appends, so the list of the previous case has to go first.
            s.saved = Json::Value(Json::arrayValue);
            s.savedFailFrom = c.failFrom;
        });
        serveSaved(c.total);
        const size_t before = calls("video", "my_arena_video_list").size();
        MyArenaVideoScene* page = open();
        // Each case has at least ten videos, so page 1 is full and more is expected, even where
        // exactly ten exist.
        ASSERT_TRUE(page->getGrid()->getHasMore());
        scrollToEnd(page);
        ASSERT_TRUE(pumpUntilNoWaiting());
        // Near the end again, while or after page 2 was answered.
        scrollToEnd(page);
        scrollToEnd(page);
        pumpUntilNoWaiting();
        const auto asked = calls("video", "my_arena_video_list");
        // A lower bound, since the later scrolls may also bring a request for a page after the
        // second.
        ASSERT_GE(asked.size(), before + 2);
        EXPECT_EQ(asked[before + 1].param("page"), "2");
        // The log holds the requests of earlier cases too, so the count starts at this case's
        // first one.
        const size_t pageTwos = static_cast<size_t>(std::count_if(
            asked.begin() + static_cast<std::ptrdiff_t>(before), asked.end(),
            [](const webapitest::WebApiRequest& r) { return r.param("page") == "2"; }));
        EXPECT_EQ(pageTwos, 1u) << "page 2 is asked for once";
        EXPECT_EQ(page->getGrid()->getNextPage(), c.nextPage);
        EXPECT_EQ(page->getVideos().size(), c.shown);
        expectTilesMatch(page);
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(MyArenaVideoTest, AnotherUsersPageNamesTheUserPlaysATileAndPopsOnBack) {
    struct Case {
        int p1;
        int p2;
        std::string title;
    };
    // The title takes the nickname of whichever fighter has the account id the page was opened
    // for. The first case finds it in fighter one, the second in fighter two; in the third neither
    // matches and the page falls back to the title of the own page.
    const Case cases[] = {
        {kOtherAccount, 1, Utils::formatLocalized("other_arena_video_title", "我自己")},
        {1, kOtherAccount, Utils::formatLocalized("other_arena_video_title", "对手甲")},
        {1, 2, Utils::getString("my_arena_video_title")},
    };
    serveSaved(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Only the first record changes. The other two keep kOtherAccount as fighter two, so the
        // third case also shows that the title is read from the first record alone.
        edit([&](State& s) {
            s.saved[0]["p1_account_info"]["account_id"] = c.p1;
            s.saved[0]["p2_account_info"]["account_id"] = c.p2;
        });
        // Remembered so that Back can be shown to return to exactly the scene that was there
        // before.
        cocos2d::ZervaVirtualScene* under = top();
        MyArenaVideoScene* page = open(kOtherAccount, false);
        EXPECT_EQ(calls("video", "my_arena_video_list").back().param("account_id"), std::to_string(kOtherAccount));
        ASSERT_NE(page->getTitle(), nullptr);
        EXPECT_EQ(page->getTitle()->getString(), c.title);
        click(pump, tileAt(page, 2));
        PlayGameShortVideoScene* player = waitForPage<PlayGameShortVideoScene>();
        ASSERT_NE(player, nullptr) << "another user's tile plays at once";
        // The player gets the whole list here, so its index is that of the tile, 2, and the fight
        // there is number 3.
        EXPECT_EQ(player->getIndex(), 2);
        EXPECT_EQ(player->currentFightVideo().fight_id(), 3);
        cocos2d::Director::getInstance()->popScene();
        // B has to reach this page and not the player that is still leaving, so the press waits
        // until the page is on top.
        ASSERT_TRUE(pumpUntil([&] { return top() == page; }));
        pressB();
        EXPECT_TRUE(pumpUntil([&] { return top() == under; })) << "back pops the page";
    }
}

TEST_F(MyArenaVideoTest, BackFromTheOwnPageOpenedByTheShortVideosPutsAFreshShortVideosPageInItsPlace) {
    serveSaved(2);
    cocos2d::ZervaVirtualScene* under = top();
    // The returned page is not kept, because Back replaces it and the pointer would no longer be
    // good.
    open(-1, true);
    pressB();
    MyShortVideoScene* shorts = waitForPage<MyShortVideoScene>();
    ASSERT_NE(shorts, nullptr);
    // If the short videos had been pushed over the arena page, this pop would bring that page up
    // and not the scene below it.
    cocos2d::Director::getInstance()->popScene();
    EXPECT_TRUE(pumpUntil([&] { return top() == under; })) << "the arena page was replaced, not pushed over";
}

TEST_F(MyArenaVideoTest, AVideoStillProcessingShowsItsStateAndOnlyToasts) {
    serveSaved(3);
    // Only the second video has a status, and its text takes the place of the play count on the
    // tile.
    edit([](State& s) { s.saved[1]["video_status"] = "转码中"; });
    // A click normally opens the actions on the own page and the player on another user's. While
    // the video is processing, both ways must end in the toast, with neither dialog nor player.
    for (int account : {-1, kOtherAccount}) {
        SCOPED_TRACE(account);
        MyArenaVideoScene* page = open(account);
        MyArenaVideoListItem* tile = tileAt(page, 1);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->getPlayState()->getString(), "转码中");
        click(pump, tile);
        EXPECT_TRUE(waitForToast(Utils::getString("my_arena_video_processing")));
        EXPECT_EQ(shown<ProcessBattleVideoDialog>(), nullptr);
        EXPECT_EQ(top(), page);
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(MyArenaVideoTest, WatchPlaysTheWholeListFromTheChosenVideo) {
    serveSaved(4);
    MyArenaVideoScene* page = open();
    // Tile 2 is fight 3. The player keeps the position in the full list of four, unlike the arena
    // scene's player, which counts within one row.
    chooseAction(page, 2, ProcessBattleVideoDialog::kWatch);
    PlayGameShortVideoScene* player = waitForPage<PlayGameShortVideoScene>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getIndex(), 2);
    EXPECT_EQ(player->currentFightVideo().fight_id(), 3);
}

TEST_F(MyArenaVideoTest, ShareReportsTheVideoIdAndShowsTheQrOfItsLinkOrOfTheSite) {
    CoreSettings::setSiteAddress("https://site.zerva.test");
    serveSaved(2);
    // Only the first video gets a link of its own; the second has to fall back on the site address
    // set above.
    edit([](State& s) { s.saved[0]["share_url"] = "https://share.zerva.test/v/1"; });
    struct Case {
        ssize_t tile;
        std::string link;
        std::string videoId;
    };
    // A video's own link is extended by /type/qrcode, while the site address is used as it is. The
    // video ids are 9000 plus the fight id, so sending the fight id by mistake would show.
    const Case cases[] = {{0, "https://share.zerva.test/v/1/type/qrcode", "9001"},
                          {1, "https://site.zerva.test", "9002"}};
    MyArenaVideoScene* page = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        chooseAction(page, c.tile, ProcessBattleVideoDialog::kShare);
        TvShareVideoQrDialog* qr = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (qr = shown<TvShareVideoQrDialog>()) != nullptr; }));
        EXPECT_EQ(qr->getLink(), c.link);
        // The log counts all shares of the test, so tile 0 waits for one call and tile 1 for two.
        // The cases therefore have to run in tile order.
        ASSERT_TRUE(waitForCalls("video", "share_video", static_cast<size_t>(c.tile + 1)));
        EXPECT_EQ(calls("video", "share_video").back().param("video_id"), c.videoId) << "the video's id, not the fight's";
        // The QR dialog has to go before the next round, or shown would find this one again with
        // the old link.
        qr->dismiss();
        pump.frames(2);
    }
}

TEST_F(MyArenaVideoTest, RenameSendsTheNameWithoutSpacesFormEncodedAndTheTileShowsIt) {
    serveSaved(3);
    MyArenaVideoScene* page = open();
    UpdateVideoNameDialog* rename = nullptr;
    // Cancelled: the dialog goes and nothing is sent.
    chooseAction(page, 1, ProcessBattleVideoDialog::kRename);
    ASSERT_TRUE(pumpUntil([&] { return (rename = shown<UpdateVideoNameDialog>()) != nullptr; }));
    click(pump, rename->getCancelButton());
    // The cancelled dialog must be gone before the second round, which looks for a dialog of the
    // same type.
    ASSERT_TRUE(pumpUntil([&] { return shown<UpdateVideoNameDialog>() == nullptr; }));
    EXPECT_TRUE(calls("video", "process_saved_arena_video").empty());

    chooseAction(page, 1, ProcessBattleVideoDialog::kRename);
    ASSERT_TRUE(pumpUntil([&] { return (rename = shown<UpdateVideoNameDialog>()) != nullptr; }));
    // The input opens with the current name of the record at index 1.
    EXPECT_EQ(rename->getInput()->getString(), "录像2");
    // Spaces at both ends and one inside must all go, while the & stays. Left unencoded, it would
    // cut the name short in the query.
    rename->getInput()->setString(" 决战 &巅峰 ");
    click(pump, rename->getSubmitButton());
    ASSERT_TRUE(waitForCalls("video", "process_saved_arena_video", 1));
    const auto request = calls("video", "process_saved_arena_video").front();
    EXPECT_EQ(request.param("type"), "u");
    EXPECT_EQ(request.param("fight_id"), "2");
    EXPECT_EQ(request.param("name"), "决战&巅峰") << "decoded as the service reads it";
    // param gives the decoded value, so the encoding itself can be checked only in the raw query.
    EXPECT_NE(request.query.find("name=" + UrlCodec::urlEncodeForm("决战&巅峰")), std::string::npos) << request.query;
    // The request being logged does not mean that the page has its answer. The records and the
    // tile are compared only after the waiting is over.
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_TRUE(pumpUntil([&] { return shown<UpdateVideoNameDialog>() == nullptr; })) << "the opener closed it";
    EXPECT_EQ(page->getVideos()[1].video_name(), "决战&巅峰");
    EXPECT_EQ(tileAt(page, 1)->getVideoName()->getLabel()->getString(), "决战&巅峰");
    // The toast shows the message the service sent with its answer.
    EXPECT_TRUE(waitForToast("done"));
}

TEST_F(MyArenaVideoTest, DeleteRemovesExactlyThatVideoAndARefusalKeepsIt) {
    serveSaved(5);
    MyArenaVideoScene* page = open();
    // Refused first: the list stays.
    edit([](State& s) { s.processRet = 9; });
    chooseAction(page, 2, ProcessBattleVideoDialog::kDelete);
    DialogMessage* confirm = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (confirm = shown<DialogMessage>()) != nullptr; }));
    EXPECT_EQ(webapi_test::messageOf(confirm), Utils::getString("my_arena_video_delete_tip"));
    // Button 1 confirms the deletion and button 0 cancels it.
    click(pump, confirm->getButton(1));
    ASSERT_TRUE(waitForCalls("video", "process_saved_arena_video", 1));
    EXPECT_TRUE(waitForToast("busy(9)"));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(fightIds(page), (std::vector<int>{1, 2, 3, 4, 5}));

    // Cancelled: nothing is sent.
    chooseAction(page, 2, ProcessBattleVideoDialog::kDelete);
    ASSERT_TRUE(pumpUntil([&] { return (confirm = shown<DialogMessage>()) != nullptr; }));
    click(pump, confirm->getButton(0));
    ASSERT_TRUE(pumpUntil([&] { return shown<DialogMessage>() == nullptr; }));
    // Still the one request of the refused attempt; the cancelled question has added none.
    EXPECT_EQ(calls("video", "process_saved_arena_video").size(), 1u);

    edit([](State& s) { s.processRet = 0; });
    chooseAction(page, 2, ProcessBattleVideoDialog::kDelete);
    ASSERT_TRUE(pumpUntil([&] { return (confirm = shown<DialogMessage>()) != nullptr; }));
    click(pump, confirm->getButton(1));
    // The second request in all: the refused deletion was the first.
    ASSERT_TRUE(waitForCalls("video", "process_saved_arena_video", 2));
    EXPECT_EQ(calls("video", "process_saved_arena_video").back().param("type"), "d");
    EXPECT_EQ(calls("video", "process_saved_arena_video").back().param("fight_id"), "3");
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(fightIds(page), (std::vector<int>{1, 2, 4, 5}));
    // The grid has to report the new count as well, or it would ask for a tile past the end of the
    // shorter list.
    EXPECT_EQ(page->getGrid()->numberOfCellsInTableView(page->getGrid()->getTable()), 4);
    expectTilesMatch(page);
}

// The question before a saved video leaves the service lights no button,
// opened by keys or by a click: neither Return nor A deletes the video
// until an arrow lights 取消, which Return then presses.
TEST_F(MyArenaVideoTest, TheDeleteQuestionLightsNoButtonUntilAnArrowAndThenReturnPressesIt) {
    serveSaved(3);
    MyArenaVideoScene* page = open();
    // The stroke methods belong to the fixture, so the shared question helper receives them as
    // callables.
    const webapi_test::QuestionInput input{[this](EventKeyboard::KeyCode key) { keyStroke(key); },
                                           [this](int key) { padStroke(key); }};
    // Both rounds must end with the three videos in place, as the second starts from the list the
    // first one left.
    for (bool byKeys : {true, false}) {
        SCOPED_TRACE(byKeys ? "opened by keys" : "opened by a click");
        if (byKeys) {
            FocusManager::setFocus(tileAt(page, 0));
            keyStroke(EventKeyboard::KeyCode::KEY_ENTER);
        } else {
            click(pump, tileAt(page, 0));
        }
        ProcessBattleVideoDialog* actions = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (actions = shown<ProcessBattleVideoDialog>()) != nullptr; }));
        auto* list =
            dynamic_cast<cocos2d::ui::ListView*>(actions->getContent()->getChildByTag(ProcessBattleVideoDialog::kListTag));
        ASSERT_NE(list, nullptr);
        cocos2d::ui::Widget* deleteRow = list->getItem(ProcessBattleVideoDialog::kDelete);
        if (byKeys) {
            FocusManager::setFocus(deleteRow);
            keyStroke(EventKeyboard::KeyCode::KEY_ENTER);
        } else {
            click(pump, deleteRow);
        }
        DialogMessage* confirm = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (confirm = shown<DialogMessage>()) != nullptr; }));
        // Two more frames give a focus that is set late the chance to appear before the buttons
        // are checked.
        pump.frames(2);
        // Looks at the whole log of the test, which works because neither round may send anything.
        const auto nothingSent = [this] { return calls("video", "process_saved_arena_video").empty(); };
        // The helper tries the keys on the unlit question and returns the button that the arrow
        // lit; the Return further down presses that one.
        cocos2d::ui::Button* lit = webapi_test::expectNoButtonLitUntilAnArrow(confirm, input, nothingSent);
        ASSERT_NE(lit, nullptr);
        EXPECT_EQ(lit->getTitleText(), Utils::getString("common_cancel"));
        keyStroke(EventKeyboard::KeyCode::KEY_ENTER);
        ASSERT_TRUE(pumpUntil([&] { return shown<DialogMessage>() == nullptr; })) << "Return pressed 取消";
        EXPECT_TRUE(nothingSent());
        EXPECT_EQ(fightIds(page), (std::vector<int>{1, 2, 3}));
    }
}

// The delete question opened with nothing lit: its first arrow or D-pad
// press lights 取消 whatever its direction, and Escape or B answer 取消; the
// video stays.
TEST_F(MyArenaVideoTest, TheDeleteQuestionsFirstArrowLightsCancelAndEscapeAnswersIt) {
    serveSaved(3);
    MyArenaVideoScene* page = open();
    using Key = EventKeyboard::KeyCode;
    const webapi_test::QuestionInput input{[this](Key key) { keyStroke(key); }, [this](int key) { padStroke(key); }};
    const auto nothingSent = [this] { return calls("video", "process_saved_arena_video").empty(); };
    // Each kind of first input gets a question opened afresh, since only the very first press
    // after opening is of interest.
    for (const webapi_test::FirstInput& hand : webapi_test::firstInputsOfAnUnlitQuestion()) {
        SCOPED_TRACE(hand.name);
        FocusManager::setFocus(tileAt(page, 0));
        keyStroke(Key::KEY_ENTER);
        ProcessBattleVideoDialog* actions = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (actions = shown<ProcessBattleVideoDialog>()) != nullptr; }));
        cocos2d::Node* rows = actions->getContent()->getChildByTag(ProcessBattleVideoDialog::kListTag);
        auto* list = dynamic_cast<cocos2d::ui::ListView*>(rows);
        ASSERT_NE(list, nullptr);
        FocusManager::setFocus(list->getItem(ProcessBattleVideoDialog::kDelete));
        keyStroke(Key::KEY_ENTER);
        DialogMessage* confirm = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (confirm = shown<DialogMessage>()) != nullptr; }));
        pump.frames(2);
        // The precondition for the rest of the round: with an answer already lit, the press below
        // would not be a first one.
        ASSERT_EQ(FocusManager::getFocusedWidget(), nullptr) << "the question opened with an answer lit";
        hand.give(input);
        // An input that does not answer by itself, such as an arrow, only lights 取消, so Return has
        // to follow. Escape and B have closed the question already.
        if (!hand.answers) {
            ASSERT_TRUE(webapi_test::litAlone(confirm, 0, Utils::getString("common_cancel")));
            keyStroke(Key::KEY_ENTER);
        }
        ASSERT_TRUE(pumpUntil([&] { return shown<DialogMessage>() == nullptr; })) << "取消 was not answered";
        EXPECT_TRUE(nothingSent());
        EXPECT_EQ(fightIds(page), (std::vector<int>{1, 2, 3}));
        // An actions dialog that is still up would be found in place of the next round's own.
        if (ProcessBattleVideoDialog* left = shown<ProcessBattleVideoDialog>()) left->dismiss();
        pump.frames(2);
    }
}

TEST_F(MyArenaVideoTest, AfterAPageAppendAndADeleteEveryTileShowsItsOwnRecord) {
    // Fourteen videos make a full page of ten and a second page of four, so the deletion falls on
    // a list put together from two answers.
    serveSaved(14);
    MyArenaVideoScene* page = open();
    scrollToEnd(page);
    ASSERT_TRUE(pumpUntil([&] { return page->getVideos().size() == 14; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    GridView* table = page->getGrid()->getTable();
    // The focus given back as the waiting ends may glide the grid to its
    // tile; the jump below waits for that glide, which would else carry the
    // grid back down over it.
    ASSERT_TRUE(pumpUntil([&] { return !table->isAnimatingOffset(); }));
    table->setContentOffset(cocos2d::Vec2(0, table->minContainerOffset().y), false);
    // Back at the top, the grid lays out the cells of the first rows again.
    page->getGrid()->scrollViewDidScroll(table);
    pump.frames(1);
    // Tile 0 was out of view at the end of the list and has to be laid out again before it can be
    // clicked.
    ASSERT_NE(tileAt(page, 0), nullptr);
    chooseAction(page, 0, ProcessBattleVideoDialog::kDelete);
    DialogMessage* confirm = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (confirm = shown<DialogMessage>()) != nullptr; }));
    click(pump, confirm->getButton(1));
    ASSERT_TRUE(waitForCalls("video", "process_saved_arena_video", 1));
    ASSERT_TRUE(pumpUntilNoWaiting());
    ASSERT_EQ(page->getVideos().size(), 13u);
    // With the first record gone, each later one moves up an index: fight 2 is now at 0 and fight
    // 14 at 12. A tile that kept its old record would be off by one.
    EXPECT_EQ(page->getVideos().front().fight_id(), 2);
    expectTilesMatch(page);
    // The first check saw the tiles near the top; the jump to the end brings in those that were
    // out of view when the record went.
    table->setContentOffset(cocos2d::Vec2(0, table->maxContainerOffset().y), false);
    pump.frames(1);
    expectTilesMatch(page);
}

TEST_F(MyArenaVideoTest, AnAnswerAfterThePageWentTouchesNothingOfIt) {
    serveSaved(3);
    // Set before the deletion, so that its request arrives and is logged while the answer stays
    // back.
    edit([](State& s) { s.holdProcess = true; });
    MyArenaVideoScene* page = open();
    chooseAction(page, 0, ProcessBattleVideoDialog::kDelete);
    DialogMessage* confirm = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (confirm = shown<DialogMessage>()) != nullptr; }));
    click(pump, confirm->getButton(1));
    ASSERT_TRUE(waitForCalls("video", "process_saved_arena_video", 1));
    // The page goes while the answer is held.
    cocos2d::Director::getInstance()->popScene();
    pump.frames(3);
    // The release has to come after the pop, or the answer could still find the page alive. The
    // page pointer must not be used from the pop on.
    release();
    // No waiting dialog at work means that the late answer has been dealt with. The frames after
    // it give anything it queued the time to run.
    EXPECT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; }));
    pump.frames(3);
}

// ----- rename dialog --------------------------------------------------------

TEST_F(MyArenaVideoTest, TheRenameDialogTakesEighteenCharactersRefusesSpacesAndBClosesQuietly) {
    UpdateVideoNameDialog* dialog = UpdateVideoNameDialog::create(nullptr, "旧名");
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> submitted;
    int cancelled = 0;
    dialog->setSubmitCallback([&](std::string name) { submitted.push_back(name); });
    dialog->setCancelCallback([&](cocos2d::Ref*) { ++cancelled; });
    dialog->show();
    pump.frames(2);
    TextInput* input = dialog->getInput();
    EXPECT_EQ(FocusManager::getFocusedWidget(), input);
    EXPECT_EQ(input->getString(), "旧名");
    cocos2d::ui::TextField* field = input->getTextField();
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 18);
    // The text field is attached first, so that the characters go in as they would from a
    // keyboard.
    ASSERT_TRUE(field->attachWithIME());
    // Sixteen characters on top of the two of 旧名 make exactly 18. The limit counts characters and
    // not bytes, as each of these takes three bytes in UTF-8.
    field->insertText("一二三四五六七八九十一二三四五六");
    EXPECT_EQ(field->getStringLength(), 18);
    field->insertText("多");
    EXPECT_EQ(field->getStringLength(), 18) << "no 19th character";
    // Removes the last character, 六, which makes room for one more. The refused 多 must have left
    // no trace, so the text then ends in 五尾.
    field->deleteBackward();
    field->insertText("尾");
    EXPECT_EQ(field->getStringLength(), 18) << "one more after a deletion";
    EXPECT_EQ(input->getString(), "旧名一二三四五六七八九十一二三四五尾");
    field->detachWithIME();

    struct Case {
        std::string typed;
        std::vector<std::string> submitted;
        bool toast;
    };
    // Only the space character is taken out, at the ends and in the middle: the last name becomes
    // ab, the tab and c. A name of nothing but spaces is not submitted and brings the tip.
    const Case cases[] = {
        {"   ", {}, true},
        {"", {}, true},
        {" a b\tc ", {"ab\tc"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        submitted.clear();
        // Two cases expect the same tip, so the first one's toast must not stand in for the
        // second's.
        clearToasts();
        input->setString(c.typed);
        dialog->onSubmit();
        EXPECT_EQ(submitted, c.submitted);
        if (c.toast) {
            EXPECT_TRUE(waitForToast(Utils::getString("gamevideo_joinselection_tips")));
        }
        EXPECT_TRUE(dialog->isShowing()) << "the dialog never closes itself";
    }
    // The last case did submit a name, so the list is emptied before checking that B submits
    // nothing.
    submitted.clear();
    plugPad();
    pressB();
    EXPECT_TRUE(pumpUntil([&] { return catalogue_test::dialogsOf<UpdateVideoNameDialog>().empty(); }));
    EXPECT_TRUE(submitted.empty());
    // Closing with B is neither an answer nor a cancellation, so the cancel callback must not have
    // run either.
    EXPECT_EQ(cancelled, 0);
}

}  // namespace
