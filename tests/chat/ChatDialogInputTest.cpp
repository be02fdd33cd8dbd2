// The chat dialog as the user meets it with the mouse and the keyboard: the
// wheel over a long conversation, Return in the text input as the window
// delivers it; and faces: a partner's changed picture in the column and on
// his rows, the user's own changed one at the messaging service.
#include "ChatTestSupport.h"

#include "base/CCInputInjector.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "chat/ConversationItem.h"
#include "core/ChatStore.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/ListScroll.h"
#include "ui/TextInput.h"
#include "ui/UIListView.h"
#include "ui/UITextField.h"

#include <json/value.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"

namespace {

using namespace chat_test;

class ChatDialogInput : public ChatFixture {
protected:
    ChatMessageDialog* openOnFriend() {
        signIn(kDemoPlayer, kDemoToken);
        cacheUser(serviceUser(kFriend));
        return showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    }
    // What the window does on Return while a text field takes the typing:
    // a line end into the field, then the key's press and release.
    void pressReturnAsTheWindowDoes() {
        cocos2d::ui::TextField::dispatchInsertText("\n");
        stroke(KeyCode::KEY_ENTER);
    }
    std::vector<std::string> textsAtTheFriend() {
        std::vector<std::string> texts;
        for (const std::string& body : peerReceived()) {
            ptc::chat_message_entity record;
            if (record.parse(body)) texts.push_back(record.text());
        }
        return texts;
    }
    // The face the service's record of the account has from now on.
    void setServiceFace(int account, const std::string& url) {
        service.withState([&](Json::Value& state) {
            for (auto& entry : state["accounts"]["accounts"]) {
                if (entry["user"].get("id", -1).asInt() == account) entry["user"]["avatar"] = url;
            }
            return 0;
        });
    }
    // The picture a view asked for last, whether it is still to start or on its way.
    static std::string askedFace(AnyImageView* view) {
        return view->getRequestUrl().empty() ? view->getPendingUrl() : view->getRequestUrl();
    }
    // The faces the built rows of the account's messages ask for.
    static std::vector<std::string> facesOnRowsOf(ChatMessageDialog* dialog, int account) {
        std::vector<std::string> faces;
        for (ChatMessageListDialogItem* row : rows(dialog)) {
            if (row->isBuilt() && row->getMessage().from() == account) faces.push_back(askedFace(row->getAvatar().avatar));
        }
        return faces;
    }
    // Every face is the address (as it is asked for, perhaps with a size).
    static bool allAre(const std::vector<std::string>& faces, const std::string& face) {
        return !faces.empty() &&
               std::all_of(faces.begin(), faces.end(), [&](const std::string& f) { return f.rfind(face, 0) == 0; });
    }
};

// The page behind the dialog follows the wheel as the pages' own lists do.
TEST_F(ChatDialogInput, TheWheelOverALongConversationScrollsItAndNotThePageBehind) {
    auto* behind = cocos2d::ui::ListView::create();
    behind->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    behind->ignoreContentAdaptWithSize(false);
    behind->setContentSize(cocos2d::Size(1920, 1080));
    for (int i = 0; i < 20; ++i) {
        auto* row = cocos2d::ui::Layout::create();
        row->ignoreContentAdaptWithSize(false);
        row->setContentSize(cocos2d::Size(1920, 200));
        behind->pushBackCustomItem(row);
    }
    list_scroll::followWheel(behind, 100);
    root->addChild(behind);
    behind->forceDoLayout();
    behind->jumpToBottom();

    ChatStore& store = ChatStore::get();
    store.partners.push_back(user(kFriend, "小伙伴"));
    for (int i = 0; i < 60; ++i) {
        store.partnerMessages[kFriend].push_back(text(kFriend, kDemoPlayer, "第" + std::to_string(i) + "条", 1000 + i));
    }
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, user(kFriend, "小伙伴")));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(rows(dialog).size(), static_cast<size_t>(ChatMessageDialog::kShownMessages));
    cocos2d::ui::ListView* list = dialog->getMessageList();
    const float listAt = list->getInnerContainerPosition().y;
    const float behindAt = behind->getInnerContainerPosition().y;

    // Turned away from the user: towards the older messages.
    wheel(list, -2);
    EXPECT_LT(list->getInnerContainerPosition().y, listAt);
    EXPECT_FLOAT_EQ(behind->getInnerContainerPosition().y, behindAt);
    wheel(list, 1);
    EXPECT_LT(list->getInnerContainerPosition().y, listAt);
    EXPECT_GT(list->getInnerContainerPosition().y, listAt - 2 * 90);
    // Up to the top: the ten older messages the store holds come in above.
    for (int i = 0; i < 200 && rows(dialog).size() == ChatMessageDialog::kShownMessages; ++i) wheel(list, -3);
    // The page is read with the database's, in one order.
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isReadingPage(); }));
    EXPECT_EQ(rows(dialog).size(), 60u);
    EXPECT_EQ(rows(dialog).front()->getMessage().text(), "第0条");
    EXPECT_FLOAT_EQ(behind->getInnerContainerPosition().y, behindAt);
}

TEST_F(ChatDialogInput, AfterReturnTheInputTakesTheNextTextAndBothReachTheFriend) {
    connectPeer(kFriend);
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getTextInput());
    const size_t shown = rows(dialog).size();

    type("先到的");
    pressReturnAsTheWindowDoes();
    ASSERT_EQ(rows(dialog).size(), shown + 1);
    EXPECT_EQ(dialog->getTextInput()->getString(), "");
    type("后到的");
    EXPECT_EQ(dialog->getTextInput()->getString(), "后到的");
    pressReturnAsTheWindowDoes();
    ASSERT_EQ(rows(dialog).size(), shown + 2);
    EXPECT_EQ(rows(dialog).back()->getMessage().text(), "后到的");
    EXPECT_FALSE(toastShownOrQueued(Utils::getString("chat_msg_empty_tips")));
    ASSERT_TRUE(pumpUntil([&] { return textsAtTheFriend().size() >= 2; }));
    EXPECT_EQ(textsAtTheFriend(), (std::vector<std::string>{"先到的", "后到的"}));
}

// Typed fast, as the window hands it over from one poll of its events: a
// line, Return, the next line and Return again, then the start of a third,
// all before the next frame. Each line reaches the friend alone and in
// order, nothing is refused as empty, and the third stays in the input.
TEST_F(ChatDialogInput, ALineTypedRightAfterReturnIsSentAsTheNextLine) {
    connectPeer(kFriend);
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getTextInput());
    const size_t shown = rows(dialog).size();
    cocos2d::InputInjector* input = cocos2d::InputInjector::getInstance();
    const auto returnKey = [input] {
        input->insertText("\n");
        input->keyPressed(KeyCode::KEY_ENTER);
        input->keyReleased(KeyCode::KEY_ENTER);
    };
    input->insertText("先到的");
    returnKey();
    input->insertText("后到的");
    returnKey();
    input->insertText("还在打");
    pump.frames(1);

    ASSERT_EQ(rows(dialog).size(), shown + 2);
    EXPECT_EQ(rows(dialog)[shown]->getMessage().text(), "先到的");
    EXPECT_EQ(rows(dialog).back()->getMessage().text(), "后到的");
    EXPECT_EQ(dialog->getTextInput()->getString(), "还在打");
    EXPECT_FALSE(toastShownOrQueued(Utils::getString("chat_msg_empty_tips")));
    ASSERT_TRUE(pumpUntil([&] { return textsAtTheFriend().size() >= 2; }));
    EXPECT_EQ(textsAtTheFriend(), (std::vector<std::string>{"先到的", "后到的"}));
}

// The friend changed his picture and signed in again: the next conversation
// read brings his new face (his messaging profile), which the cache does not
// have: the service is asked for his record, and the column shows it.
TEST_F(ChatDialogInput, APartnersChangedPictureReplacesTheCachedOneInTheColumn) {
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    ConversationItem* item = dialog->getColumnItem(1);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->getUserInfo().avatar().find("a10002.png"), std::string::npos);

    const std::string changed = service.mediaUrl() + "/pictures/avatars/a10003.png";
    setServiceFace(kFriend, changed);
    service.im().setProfile(std::to_string(kFriend), "小伙伴", changed);
    ImSystem::ImGetConverstation();
    ASSERT_TRUE(pumpUntil([&] { return item->getUserInfo().avatar() == changed; }));
    EXPECT_NE(item->getAvatar().avatar->getRequestUrl().find("a10003.png"), std::string::npos);
    ASSERT_TRUE(pumpUntil([&] { return ChatMessageDialog::loadCachedUserInfo(kFriend).avatar() == changed; }));
    // And it stays, whatever refreshes the column from the cache next.
    pump.frames(3);
    EXPECT_EQ(item->getUserInfo().avatar(), changed);
}

// The friend changed his picture on the service and has not signed in to
// messaging since: his messaging profile still has the old face. Nothing of
// his is cached. The column and every row of his show the service's record,
// also the rows built only as the user scrolls up to them, and a later
// conversation read with the old profile face does not bring it back.
TEST_F(ChatDialogInput, APartnersFaceIsTheServicesRecordNotHisOlderMessagingProfile) {
    const std::string fresh = service.mediaUrl() + "/pictures/avatars/a10003.png";
    setServiceFace(kFriend, fresh);
    for (int i = 0; i < 20; ++i) {
        const int64_t time = 1767230000 + i;
        service.im().addHistory(std::to_string(kFriend), std::to_string(kDemoPlayer),
                                text(kFriend, kDemoPlayer, "第" + std::to_string(i) + "条", time).toJsonString(), time);
    }
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getPeerId(), kFriend);
    ConversationItem* item = dialog->getColumnItem(1);
    ASSERT_NE(item, nullptr);

    ASSERT_TRUE(pumpUntil([&] { return item->getUserInfo().avatar() == fresh; }));
    EXPECT_TRUE(allAre({askedFace(item->getAvatar().avatar)}, fresh)) << askedFace(item->getAvatar().avatar);
    ASSERT_TRUE(pumpUntil([&] { return allAre(facesOnRowsOf(dialog, kFriend), fresh); }))
        << ::testing::PrintToString(facesOnRowsOf(dialog, kFriend));
    const size_t builtAtFirst = facesOnRowsOf(dialog, kFriend).size();

    dialog->getMessageList()->jumpToTop();
    ASSERT_TRUE(pumpUntil([&] { return rows(dialog).front()->isBuilt(); }));
    EXPECT_GT(facesOnRowsOf(dialog, kFriend).size(), builtAtFirst) << "rows built on the way up";
    EXPECT_TRUE(allAre(facesOnRowsOf(dialog, kFriend), fresh)) << ::testing::PrintToString(facesOnRowsOf(dialog, kFriend));

    int reloads = 0;
    auto* counter = cocos2d::EventListenerCustom::create("update_chat_converstation_list",
                                                         [&](cocos2d::EventCustom*) { ++reloads; });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(counter, 1);
    ImSystem::ImGetConverstation();
    const bool reloaded = pumpUntil([&] { return reloads > 0; });
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(counter);
    ASSERT_TRUE(reloaded);
    pump.frames(2);
    EXPECT_EQ(item->getUserInfo().avatar(), fresh);
    EXPECT_TRUE(allAre({askedFace(item->getAvatar().avatar)}, fresh)) << askedFace(item->getAvatar().avatar);
}

// Another page's request for user records is still out as the dialog opens:
// the dialog's partner is asked for once that answer is in, not dropped, and
// his rows get his face.
TEST_F(ChatDialogInput, ARecordAskedForWhileAnotherRequestIsOutIsAskedAfterIt) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    service.holdAnswers("User", "get_users_info", "other page",
                        [](const webapitest::WebApiRequest& request) { return request.param("account_ids") == "10003"; });
    Utils::requestUsersInfo("10003");
    const auto askedFor = [this](const std::string& ids) {
        const std::vector<std::string> queries = service.webApi().queries();
        return std::any_of(queries.begin(), queries.end(), [&](const std::string& q) {
            return q.find("get_users_info") != std::string::npos && q.find("account_ids=" + ids) != std::string::npos;
        });
    };
    ASSERT_TRUE(pumpUntil([&] { return askedFor("10003"); }));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getPeerId(), kFriend);
    pump.frames(2);
    EXPECT_FALSE(askedFor("10002")) << "not while the other is out";

    service.webApi().openGate("other page");
    const std::string face = serviceUser(kFriend).avatar();
    ASSERT_FALSE(face.empty());
    ASSERT_TRUE(pumpUntil([&] { return ChatMessageDialog::loadCachedUserInfo(kFriend).avatar() == face; }));
    ASSERT_TRUE(pumpUntil([&] { return allAre(facesOnRowsOf(dialog, kFriend), face); }))
        << ::testing::PrintToString(facesOnRowsOf(dialog, kFriend));
}

// The user changes his own picture: the messaging service learns it at
// once, so that a partner reading his profile there gets the new face
// without waiting for the user's next sign-in.
TEST_F(ChatDialogInput, TheUsersChangedFaceReachesTheMessagingServiceAtOnce) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    connectPeer(kFriend);
    const auto faceAtThePartner = [this] {
        std::mutex mutex;
        std::string face;
        std::atomic<bool> answered{false};
        peer.getProfiles({std::to_string(kDemoPlayer)},
                         [&](int code, const std::string&, const std::vector<tim::Profile>& profiles) {
                             std::lock_guard<std::mutex> lock(mutex);
                             if (code == 0 && !profiles.empty()) face = profiles[0].faceUrl;
                             answered = true;
                         });
        EXPECT_TRUE(pumpUntil([&] { return answered.load(); }));
        std::lock_guard<std::mutex> lock(mutex);
        return face;
    };
    const std::string changed = service.mediaUrl() + "/uploads/head-10001.png";
    ASSERT_NE(faceAtThePartner(), changed);

    // As the user page announces a new picture.
    MyUser::beginUpdate();
    MyUser::setAvatar(changed);
    MyUser::endUpdate();
    // The partner asks on a connection of his own: until the change has
    // been taken there, he may still read the old face.
    std::string seen;
    for (int asked = 0; asked < 200 && seen != changed; ++asked) seen = faceAtThePartner();
    EXPECT_EQ(seen, changed);
    MyUser::setAvatar("");
}

// The user changed his face and wore another title while his rows stand in
// the dialog: they wear both at once, the partner's rows stay his, and a
// conversation opened again shows them too, though the cache still has the
// looks of his sign-in.
TEST_F(ChatDialogInput, TheUsersOwnRowsWearHisChangedFaceAndTitleAtOnce) {
    const ptc::userinfo signedIn = serviceUser(kDemoPlayer);
    cacheUser(signedIn);
    MyUser::setSharedFields(signedIn);
    MyUser::setAccountTitleImage(signedIn.account_title_image());
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    dialog->getMessageList()->jumpToBottom();
    pump.frames(2);
    const std::string face = service.mediaUrl() + "/pictures/avatars/a10003.png";
    const std::string title = service.mediaUrl() + "/pictures/userinfo/title_night.png";
    const auto titlesOnRowsOf = [](ChatMessageDialog* shown, int account) {
        std::vector<std::string> titles;
        for (ChatMessageListDialogItem* row : rows(shown)) {
            if (row->isBuilt() && row->getMessage().from() == account) titles.push_back(askedFace(row->getAvatar().titleFrame));
        }
        return titles;
    };
    ASSERT_FALSE(facesOnRowsOf(dialog, kDemoPlayer).empty()) << "the seeded history has a line of his";
    ASSERT_FALSE(allAre(facesOnRowsOf(dialog, kDemoPlayer), face));
    const std::vector<std::string> partnersFaces = facesOnRowsOf(dialog, kFriend);

    // As the user page announces his new picture and title.
    MyUser::beginUpdate();
    MyUser::setAvatar(face);
    MyUser::setAccountTitleImage(title);
    MyUser::endUpdate();
    pump.frames(1);
    EXPECT_TRUE(allAre(facesOnRowsOf(dialog, kDemoPlayer), face)) << ::testing::PrintToString(facesOnRowsOf(dialog, kDemoPlayer));
    EXPECT_TRUE(allAre(titlesOnRowsOf(dialog, kDemoPlayer), title)) << ::testing::PrintToString(titlesOnRowsOf(dialog, kDemoPlayer));
    EXPECT_EQ(facesOnRowsOf(dialog, kFriend), partnersFaces);

    dialog->dismiss();
    pump.frames(2);
    ChatMessageDialog* again = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    ASSERT_NE(again, nullptr);
    again->getMessageList()->jumpToBottom();
    pump.frames(2);
    EXPECT_TRUE(allAre(facesOnRowsOf(again, kDemoPlayer), face)) << ::testing::PrintToString(facesOnRowsOf(again, kDemoPlayer));
    EXPECT_TRUE(allAre(titlesOnRowsOf(again, kDemoPlayer), title));
    MyUser::setAvatar("");
    MyUser::setAccountTitleImage("");
}

}  // namespace
