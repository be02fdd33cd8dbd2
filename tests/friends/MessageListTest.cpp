// The message list: pages of seven, the empty state, the text cleaned of
// the service's tags or shown as a picture, read and click marks, and a
// focus that shows a message only where it rests.
#include <string>
#include <vector>

#include "FriendsTestSupport.h"
#include "2d/CCLabel.h"
#include "chat/MessageListItemLayout.h"
#include "chat/MessageListLayer.h"
#include "chat/MessageListScene.h"
#include "core/Utils.h"
#include "net/localserver/PageActionServices.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"

namespace friends_test {
namespace {

// Fixes the sender, time and type, so a test varies only what it checks; the type 2 comes back
// later as the msgtype of a read mark. No action is set here, so a test that needs one adds its
// name and page itself.
ptc::msg_list_entity message(int id, const std::string& title, const std::string& content, int unread = 0) {
    ptc::msg_list_entity record;
    record.set_id(id);
    record.set_title(title);
    record.set_sender("Zerva");
    record.set_content(content);
    record.set_create_time(1700000000);
    record.set_msg_type(2);
    record.set_unread(unread);
    return record;
}

// Plays the message service for the page under test: serve() fills the store, the handler cuts it
// into pages as they are asked for, and actions the page starts end up in routed instead of
// opening anything.
class MessageList : public FriendsFixture {
protected:
    void SetUp() override {
        FriendsFixture::SetUp();
        api.handle("Message", "msg_list", [this](const webapitest::WebApiRequest& request) {
            std::lock_guard<std::mutex> lock(mutex);
            const long long page = request.intParam("page", 1);
            std::string list = "[";
            // Pages count from 1. With eight messages, page 2 starts at index 7 and stops at 8,
            // which gives one entry; a page past the end gives an empty list.
            for (size_t i = static_cast<size_t>(page - 1) * 7; i < all.size() && i < static_cast<size_t>(page) * 7; ++i) {
                // A size above 1 means something already follows the opening bracket, so the first
                // entry gets no comma.
                list += (list.size() > 1 ? "," : "") + all[i];
            }
            list += "]";
            // The outer msg_list is an object with the total and page, the inner one the array of
            // rows.
            return webapitest::WebApiReply::ok("\"msg_list\":{\"total\":" + std::to_string(total) +
                                               ",\"page\":" + std::to_string(page) + ",\"msg_list\":" + list + "}");
        });
        PageActionServices::setRouter([this](int action, const std::string& json) { routed.emplace_back(action, json); });
    }
    void TearDown() override {
        // The router set in SetUp captures this fixture, so it has to go before the fixture does.
        PageActionServices::resetAll();
        FriendsFixture::TearDown();
    }
    // Replaces the earlier messages, so one test can serve several sets in turn. The count is what
    // the service reports as its total and is not derived from the list.
    void serve(const std::vector<ptc::msg_list_entity>& messages, int count) {
        std::lock_guard<std::mutex> lock(mutex);
        all.clear();
        for (const auto& m : messages) all.push_back(encode(m));
        total = count;
    }
    // Strings go in unescaped, so a test's texts must hold no double quote or backslash. Every
    // message carries the same action parameters, whose game_id 7 the action test looks for in the
    // routed JSON.
    static std::string encode(const ptc::msg_list_entity& m) {
        return "{\"id\":" + std::to_string(m.id()) + ",\"title\":\"" + m.title() + "\",\"sender\":\"" + m.sender() +
               "\",\"content\":\"" + m.content() + "\",\"create_time\":" + std::to_string(m.create_time()) +
               ",\"msg_type\":" + std::to_string(m.msg_type()) + ",\"unread\":" + std::to_string(m.unread()) +
               ",\"action_name_v2\":\"" + m.action_name_v2() + "\",\"action_page_v2\":" +
               std::to_string(m.action_page_v2()) + ",\"action_params_v2\":{\"game_id\":7}}";
    }
    // Gives null when the scene can't be made or the list request doesn't come, so callers assert
    // on the result before using it. The layer belongs to the pushed scene and is not to be used
    // after that scene is popped.
    MessageListLayer* openPage() {
        MessageListScene* scene = MessageListScene::create();
        if (!scene) return nullptr;
        director()->pushScene(scene);
        pump.frames(2);
        if (!waitForCalls("Message", "msg_list", 1)) return nullptr;
        return scene->getLayer();
    }
    std::vector<webapitest::WebApiRequest> readMarks() { return callsOf("Message", "read_msg"); }

    // Guards all and total, which the handler reads and serve() rewrites.
    std::mutex mutex;
    // Messages already encoded as JSON objects, in the order they are served.
    std::vector<std::string> all;
    int total = 0;
    // The action number and its JSON parameters, in the order they were routed.
    std::vector<std::pair<int, std::string>> routed;
};

TEST_F(MessageList, TheTotalGivesThePagesAndTheEndsOfThePagesSayWhy) {
    struct Case {
        int total;
        int pages;
    };
    // The edges of a page of seven: nothing, exactly one full page, and one message more, which
    // needs a second page.
    for (const Case& c : {Case{0, 0}, Case{7, 1}, Case{8, 2}}) {
        SCOPED_TRACE(c.total);
        std::vector<ptc::msg_list_entity> messages;
        for (int i = 0; i < c.total; ++i) messages.push_back(message(i + 1, "通知" + std::to_string(i + 1), "正文"));
        serve(messages, c.total);
        // Calls of the earlier cases stay in the log, so each case counts from here.
        const size_t before = callsOf("Message", "msg_list").size();
        MessageListLayer* page = openPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getPageCount(), c.pages);
        EXPECT_EQ(page->getEmptyImage()->isVisible(), c.total == 0);
        // The button depends on there being messages, not on a further page: it shows with seven
        // messages too, though they fill just one page.
        EXPECT_EQ(page->getNextButton()->isVisible(), c.total != 0);
        EXPECT_EQ(page->getMessages().size(), static_cast<size_t>(std::min(c.total, 7)));
        if (c.pages == 2) {
            click(page->getNextButton());
            // One request from opening the page and one from the click.
            ASSERT_TRUE(waitForCalls("Message", "msg_list", before + 2));
            EXPECT_EQ(page->getCurrentPage(), 2);
            EXPECT_EQ(page->getMessages().size(), 1u);
            EXPECT_EQ(page->getPageTip()->getString(), Utils::formatLocalized("payhistory_page_tips_lab", 2, 2));
        }
        clearToasts();
        // One past the current page. With eight messages the click has led to page 2, so this asks
        // for page 3.
        page->requestPage(page->getCurrentPage() + 1);
        pump.frames(2);
        ASSERT_FALSE(toasts().empty());
        EXPECT_EQ(toasts().back(), Utils::getString("not_page_down"));
        clearToasts();
        page->requestPage(0);
        pump.frames(2);
        ASSERT_FALSE(toasts().empty());
        EXPECT_EQ(toasts().back(), Utils::getString("not_page_up"));
        // Two requests where the second page was opened, otherwise one: neither refused page
        // reached the service.
        EXPECT_EQ(callsOf("Message", "msg_list").size(), before + (c.pages == 2 ? 2 : 1)) << "the ends send nothing";
        director()->popScene();
        pump.frames(2);
    }
}

TEST_F(MessageList, TheTextLosesTheServicesTagsAndALinkIsShownAsAPicture) {
    struct Case {
        const char* content;
        const char* shown;
    };
    // The first case drops the p and br tags without a line break, decodes the entities and starts
    // with four spaces. The second shows that matching is exact: a capital P, a self-closed br and
    // &amp; stay as they are, and no indent is added.
    const Case cases[] = {
        {"<p>one</p><br>two&nbsp;three &ldquo;four&rdquo;", "    onetwo three \"four\""},
        {"<P>kept<br/>&amp;", "<P>kept<br/>&amp;"},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageListLayer::cleanText(c.content), c.shown);

    // The first message is shown on opening, so its picture is checked before any click. Only
    // visibility is tested, not whether the picture loads.
    serve({message(1, "图片", "看这里 http://127.0.0.1:1/notice.png"), message(2, "文字", "<p>你好</p>")}, 2);
    MessageListLayer* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->getPicture()->isVisible());
    EXPECT_FALSE(page->getDetailLabel()->isVisible());
    click(page->rowAt(1));
    EXPECT_FALSE(page->getPicture()->isVisible());
    EXPECT_EQ(page->getDetailLabel()->getString(), "    你好");
    EXPECT_FALSE(page->getDetailScroll()->isFocusEnabled()) << "a short text takes no focus";
}

TEST_F(MessageList, ShowingAnUnreadMessageMarksItEachTimeAndItsActionMarksAClick) {
    ptc::msg_list_entity withAction = message(11, "活动", "去看看", 1);
    withAction.set_action_name_v2("查看");
    withAction.set_action_page_v2(21);
    serve({withAction, message(12, "已读", "旧消息", 0)}, 2);
    MessageListLayer* page = openPage();
    ASSERT_NE(page, nullptr);
    // Opening the page shows the first row, which is unread, so a mark is sent without a click.
    ASSERT_TRUE(pumpUntil([&] { return readMarks().size() == 1; }));
    EXPECT_TRUE(page->getActionButton()->isVisible());

    // This message is already read and has no action. If showing it sent a mark, the msgid check
    // below would meet a 12.
    click(page->rowAt(1));
    EXPECT_FALSE(page->getActionButton()->isVisible());
    click(page->rowAt(0));
    ASSERT_TRUE(pumpUntil([&] { return readMarks().size() == 2; })) << "shown again, marked again";
    for (const auto& mark : readMarks()) {
        EXPECT_EQ(mark.param("msgid"), "11");
        EXPECT_EQ(mark.param("msgtype"), "2");
        // A mark for showing a message lacks isclick altogether; the action's mark further down
        // carries it as 1.
        EXPECT_FALSE(mark.has("isclick"));
    }
    click(page->getActionButton());
    ASSERT_TRUE(pumpUntil([&] { return readMarks().size() == 3; }));
    EXPECT_EQ(readMarks().back().param("isclick"), "1");
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(routed[0].first, 21);
    EXPECT_NE(routed[0].second.find("\"game_id\":7"), std::string::npos) << routed[0].second;
}

TEST_F(MessageList, AFocusMovingDownTheRowsShowsOnlyTheMessageWhereItRests) {
    serve({message(1, "第一", "一"), message(2, "第二", "二"), message(3, "第三", "三")}, 3);
    MessageListLayer* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getTitleText()->getString(), "第一");
    // Both moves happen with no frame between them, so the focus passes over row 1 without resting
    // there.
    FocusManager::setFocus(page->rowAt(1));
    FocusManager::setFocus(page->rowAt(2));
    // Two frames are shorter than the rest the page waits for, so the title must still be the
    // first one.
    pump.frames(2);
    EXPECT_EQ(page->getTitleText()->getString(), "第一") << "not before the focus rested";
    ASSERT_TRUE(pumpUntil([&] { return page->getTitleText()->getString() == "第三"; }));
    EXPECT_EQ(page->getSelectedRow(), page->rowAt(2));
}

}  // namespace
}  // namespace friends_test
