// What the short videos page's dialogs do as the user meets them: buying a
// selection position (with the shortfall and VIP refusals), renaming and
// deleting a video, and the edit dialog's own rules.
#include "MyShortVideoTestSupport.h"

#include "2d/CCLabel.h"
#include "base/CCRefPtr.h"
#include "core/MyUser.h"
#include "core/UrlCodec.h"
#include "ui/LabelFadeout.h"
#include "core/Utils.h"
#include "purchase/BuyVipScene.h"
#include "recharge/RechargeScene.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "video/BuyVideoSelectPostionDialog.h"
#include "video/ModifyVideoNameDialog.h"
#include "video/MyShortVideoScene.h"
#include "video/ShortVideoListItem.h"
#include "video/ShortVideoListLayer.h"

using namespace my_videos_test;
using video_test::takeToasts;

namespace {

// The cases set canned answers in a test web API, tap the page's widgets, and check the recorded
// calls, the toasts and which dialog still shows. An answer has to be in place before the tap that
// asks for it. Toasts are taken once before such a tap, so that the exact comparison afterwards
// sees just those it caused. Two fixture helpers carry the cases: one brings the page to its
// purchase dialog, the other finds a showing dialog under a given parent and returns an empty
// pointer if there is none, which is why cases assert on the result before using it.
constexpr const char* kClip = "video_640x360.mp4";

std::string text(const std::string& key) { return Utils::getString(key); }

class MyVideoDialogs : public MyVideosFixture {
protected:
    // A page with one selection video whose positions are all used, a
    // position on sale at 100 gold, and its buy cell tapped.
    cocos2d::RefPtr<BuyVideoSelectPostionDialog> openPurchase() {
        ListAnswer answer;
        answer.selection = {selectionVideo(21, videoUrl(kClip))};
        // The used positions come from the answer and not from the list's length: one video is
        // listed, yet three positions count as used.
        answer.selectVideoNum = 3;
        // A price point other than 0 gives the list its buy cell; the same 7 must come back in the
        // purchase call.
        answer.chargepointId = 7;
        answer.gold = 100;
        open(answer);
        // The buy cell stands after the videos: one video and the buy cell make two cells, so its
        // index is 1.
        const int last = cellCount(page->getSelectionList()) - 1;
        ShortVideoListItem* buyCell = cell(page->getSelectionList(), last);
        EXPECT_NE(buyCell, nullptr);
        if (!buyCell) return {};
        tap(buyCell);
        return shownOn<BuyVideoSelectPostionDialog>(page);
    }

    // The shown dialogs, held: a case looks at them after they closed.
    template <class D>
    cocos2d::RefPtr<D> shownOn(cocos2d::Node* over) const {
        // A dialog that has closed may still be a child of its parent, so being a child is not
        // enough; the first one that reports itself showing is taken.
        for (D* dialog : glue_test::childrenOf<D>(over)) {
            if (dialog->isShowing()) return cocos2d::RefPtr<D>(dialog);
        }
        return cocos2d::RefPtr<D>();
    }

    // The parent matters: the delete confirmation hangs on the page, the VIP offer on the purchase
    // dialog, and the shortfall message on the running scene.
    cocos2d::RefPtr<DialogMessage> messageOn(cocos2d::Node* over) const { return shownOn<DialogMessage>(over); }
};

}  // namespace

TEST_F(MyVideoDialogs, ABoughtPositionReloadsTheListsThenTheDialogCloses) {
    auto dialog = openPurchase();
    ASSERT_TRUE(dialog);
    api.answer("money", "purchase", glue_test::answer(0, "ok"));
    takeToasts();
    tap(dialog->getBuyButton());
    // Opening the page made the first list request, so a count of two means exactly one reload
    // after the purchase.
    ASSERT_TRUE(pumpUntil([this] { return callsOf("get_my_video").size() == 2; }));
    const auto purchase = callsOf("purchase");
    ASSERT_EQ(purchase.size(), 1u);
    EXPECT_EQ(purchase[0].queryValue("money"), "gold");
    EXPECT_EQ(purchase[0].queryValue("chargepointid"), "7");
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_EQ(takeToasts(), std::vector<std::string>{text("buy_success_tips")});
}

TEST_F(MyVideoDialogs, TooLittleGoldShowsTheShortfallAndOpensRecharge) {
    // With 30 gold against the price of 100, the message must name a shortfall of 70.
    MyUser::setGold(30);
    auto dialog = openPurchase();
    ASSERT_TRUE(dialog);
    // This code closes the purchase dialog, toasts the answer's text and brings the recharge
    // message; the other refusals in these cases leave the dialog open.
    api.answer("money", "purchase", glue_test::answer(-108, "金币不足"));
    takeToasts();
    tap(dialog->getBuyButton());
    pump.frames(2);
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"金币不足"});
    // The purchase dialog has closed by now, so the message is looked for on the running scene and
    // not on the dialog.
    auto box = messageOn(cocos2d::Director::getInstance()->getRunningScene());
    ASSERT_TRUE(box);
    EXPECT_EQ(glue_test::messageOf(box.get()), Utils::formatLocalized("buyvip_blance_tips", 70));
    EXPECT_EQ(glue_test::buttonTitles(box.get()), (std::vector<std::string>{text("common_cancel"), text("recharge_lab")}));
    EXPECT_EQ(FocusManager::getFocusedWidget(), box->getButton(1));
    tap(box->getButton(1));
    ASSERT_TRUE(pumpUntil([] { return dynamic_cast<RechargeScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()); }));
    // Still the one request from opening the page: a failed purchase does not reload the lists.
    EXPECT_EQ(callsOf("get_my_video").size(), 1u);
    // The gold is static state that does not belong to the page, so it is put back for the cases
    // that follow.
    MyUser::setGold(0);
}

TEST_F(MyVideoDialogs, AVipRefusalKeepsThePurchaseUnderTheVipOffer) {
    auto dialog = openPurchase();
    ASSERT_TRUE(dialog);
    api.answer("money", "purchase", glue_test::answer(100000003, "开通会员后才能购买"));
    tap(dialog->getBuyButton());
    // The offer hangs on the purchase dialog, which stays showing beneath it.
    auto box = messageOn(dialog.get());
    ASSERT_TRUE(box);
    EXPECT_EQ(glue_test::messageOf(box.get()), "开通会员后才能购买");
    EXPECT_EQ(glue_test::buttonTitles(box.get()),
              (std::vector<std::string>{text("giveup_buy_lab"), text("buyvip_scene_title")}));
    // The first button gives up the VIP offer alone: the message closes and the purchase can be
    // tried again.
    tap(box->getButton(0));
    pump.frames(2);
    EXPECT_FALSE(box->isShowing());
    EXPECT_TRUE(dialog->isShowing());

    // Any other refusal leaves only the toast.
    api.answer("money", "purchase", glue_test::answer(5, "暂时无法购买"));
    takeToasts();
    tap(dialog->getBuyButton());
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"暂时无法购买"});
    EXPECT_TRUE(dialog->isShowing());
    EXPECT_FALSE(messageOn(dialog.get()));

    // The answer with code 5 has replaced the VIP refusal, so it must be set once more to reach
    // the second button.
    api.answer("money", "purchase", glue_test::answer(100000003, "开通会员后才能购买"));
    tap(dialog->getBuyButton());
    box = messageOn(dialog.get());
    ASSERT_TRUE(box);
    tap(box->getButton(1));
    ASSERT_TRUE(pumpUntil([] { return dynamic_cast<BuyVipScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()); }));
}

TEST_F(MyVideoDialogs, WithoutAPricePointTheBuyCellOnlyTellsSo) {
    ListAnswer answer;
    answer.selection = {selectionVideo(21, videoUrl(kClip))};
    // With 0 the page has nothing to sell, so the list holds the video's cell alone.
    answer.chargepointId = 0;
    open(answer);
    // No buy cell: the page offers none without a price point.
    EXPECT_EQ(cellCount(page->getSelectionList()), 1);
    takeToasts();
    // There is no cell to tap, so the marker entry is built by hand and passed straight to the
    // page's click handler, with no list item.
    ptc::MyShortGameVideo buy = short_video::placeholder(short_video::kBuyPositionMarker);
    page->onSelectionVideoClicked(&buy, nullptr);
    EXPECT_EQ(takeToasts(), std::vector<std::string>{text("gamyvideo_disenable_buy_postion_tips")});
    EXPECT_FALSE(shownOn<BuyVideoSelectPostionDialog>(page));
}

TEST_F(MyVideoDialogs, RenamingDropsTheSpacesAndRenamesTheCellInPlace) {
    ListAnswer answer;
    answer.selection = {selectionVideo(21, videoUrl(kClip)), selectionVideo(22, videoUrl(kClip))};
    open(answer);
    // The answer is ready before the blank name is tried, so it is the recorded calls that show
    // nothing was sent.
    api.answer("video", "modify_video_name", glue_test::answer(0, ""));
    tap(page->getEditButton());
    // The first video is current after opening, so the dialog starts with the name of video 21.
    auto edit = shownOn<ModifyVideoNameDialog>(page);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->getNameInput()->getString(), "精选 21");
    EXPECT_EQ(FocusManager::getFocusedWidget(), edit->getNameInput());

    // Spaces only: nothing to send.
    edit->getNameInput()->setString("   ");
    takeToasts();
    tap(edit->getSubmitButton());
    EXPECT_EQ(takeToasts(), std::vector<std::string>{text("gamevideo_joinselection_tips")});
    EXPECT_TRUE(callsOf("modify_video_name").empty());

    // A space inside the name goes as well: the seven-byte-safe comparison below expects the four
    // characters joined together.
    edit->getNameInput()->setString("最强 连招");
    tap(edit->getSubmitButton());
    ASSERT_EQ(callsOf("modify_video_name").size(), 1u);
    // The recorded value is still percent-encoded, so it is decoded before the comparison.
    EXPECT_EQ(UrlCodec::urlDecode(callsOf("modify_video_name")[0].queryValue("video_name")), "最强连招");
    EXPECT_EQ(callsOf("modify_video_name")[0].queryValue("video_id"), "21");
    pump.frames(2);
    EXPECT_FALSE(edit->isShowing());
    EXPECT_EQ(page->getGameNameText()->getString(), "最强连招");
    EXPECT_EQ(page->getCurrentItem()->getNameLabel()->getLabel()->getString(), "最强连招");
    // Not reloaded: the new name lives in the client until the next answer.
    EXPECT_EQ(callsOf("get_my_video").size(), 1u);
}

TEST_F(MyVideoDialogs, AFailedRenameLeavesTheDialogOpen) {
    ListAnswer answer;
    answer.selection = {selectionVideo(21, videoUrl(kClip))};
    open(answer);
    api.answer("video", "modify_video_name", glue_test::answer(3, "名称不合适"));
    tap(page->getEditButton());
    auto edit = shownOn<ModifyVideoNameDialog>(page);
    ASSERT_TRUE(edit);
    edit->getNameInput()->setString("坏名字");
    takeToasts();
    tap(edit->getSubmitButton());
    // A failed rename toasts the answer's text with its code in brackets, here 3; the purchase
    // refusals show the text alone.
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"名称不合适(3)"});
    EXPECT_TRUE(edit->isShowing());
    EXPECT_EQ(page->getGameNameText()->getString(), "精选 21");
}

TEST_F(MyVideoDialogs, DeletingConfirmsWithTheFocusOnCancelAndSendsTheListType) {
    struct Case {
        const char* name;
        bool selection;
        std::string type;
    };
    // The two lists differ in the way to the delete button and in the type sent: "0" for
    // quick-save, "1" for the selection.
    for (const Case& c : {Case{"quick-save", false, "0"}, Case{"selection", true, "1"}}) {
        SCOPED_TRACE(c.name);
        ListAnswer answer;
        if (c.selection) {
            answer.selection = {selectionVideo(21, videoUrl(kClip)), selectionVideo(22, videoUrl(kClip))};
        } else {
            answer.quick = {quickVideo(1, videoUrl(kClip)), quickVideo(2, videoUrl(kClip))};
        }
        open(answer);
        // Both runs share one fixture and its record of calls, so later checks compare with the
        // counts taken here and not with fixed numbers.
        const size_t lists = callsOf("get_my_video").size();
        const size_t deletes = callsOf("del_video").size();
        api.answer("video", "del_video", glue_test::answer(0, ""));
        // Select the second video, then delete it.
        ShortVideoListLayer* list = c.selection ? page->getSelectionList() : page->getQuickList();
        tap(cell(list, 1));
        // A selection video is deleted through the edit dialog, which closes before the
        // confirmation shows; a quick-save video has its button on the page itself.
        if (c.selection) {
            tap(page->getEditButton());
            auto edit = shownOn<ModifyVideoNameDialog>(page);
            ASSERT_TRUE(edit);
            tap(edit->getDeleteButton());
            pump.frames(2);
            EXPECT_FALSE(edit->isShowing());
        } else {
            tap(page->getDeleteButton());
        }
        auto confirm = messageOn(page);
        ASSERT_TRUE(confirm);
        EXPECT_EQ(glue_test::messageOf(confirm.get()), text("gamevideo_del_video_tips"));
        // The confirm key straight away cancels.
        EXPECT_EQ(FocusManager::getFocusedWidget(), confirm->getButton(0));
        padUp(1004);
        pump.frames(2);
        EXPECT_FALSE(confirm->isShowing());
        EXPECT_EQ(callsOf("del_video").size(), deletes);

        if (c.selection) {
            tap(page->getEditButton());
            tap(shownOn<ModifyVideoNameDialog>(page)->getDeleteButton());
            pump.frames(2);
        } else {
            tap(page->getDeleteButton());
        }
        confirm = messageOn(page);
        ASSERT_TRUE(confirm);
        // The second video was chosen, so the lists without their last entry are what the reload
        // should bring. This answer must be set before confirming, because the reload follows the
        // deletion.
        ListAnswer left = answer;
        (c.selection ? left.selection : left.quick).pop_back();
        api.answer("video", "get_my_video", left.json());
        takeToasts();
        tap(confirm->getButton(1));
        ASSERT_TRUE(pumpUntil([&] { return callsOf("get_my_video").size() == lists + 1; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        const auto deleted = callsOf("del_video");
        ASSERT_EQ(deleted.size(), deletes + 1);
        EXPECT_EQ(deleted.back().queryValue("type"), c.type);
        EXPECT_EQ(deleted.back().queryValue("video_id"), c.selection ? "22" : "2");
        EXPECT_EQ(takeToasts(), std::vector<std::string>{text("gamevideo_del_success_tips")});
        // Reloaded with the first video selected again.
        ASSERT_NE(page->getSelectedVideo(), nullptr);
        EXPECT_EQ(page->getSelectedVideo()->id(), c.selection ? 21 : 1);
        // The page goes before the next run, which opens one of its own.
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(MyVideoDialogs, TheEditDialogsOwnButtons) {
    ListAnswer answer;
    answer.selection = {selectionVideo(21, videoUrl(kClip))};
    open(answer);
    // Without a delete callback the delete button does nothing.
    cocos2d::RefPtr<ModifyVideoNameDialog> bare(ModifyVideoNameDialog::create(page, "名字", videoUrl(kClip)));
    ASSERT_TRUE(bare);
    // The page did not open this dialog, so it has to be shown by hand.
    bare->show();
    pump.frames(2);
    tap(bare->getDeleteButton());
    EXPECT_TRUE(bare->isShowing());
    // The download button closes it and changes nothing on the desktop.
    tap(bare->getDownloadButton());
    pump.frames(2);
    EXPECT_FALSE(bare->isShowing());
    EXPECT_EQ(callsOf("get_my_video").size(), 1u);
    EXPECT_FALSE(messageOn(page));
}
