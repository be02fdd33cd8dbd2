// Message rows as a table of layouts (texts of both sides, wrapping, line
// ends, voice messages, the action card, the send states), the date row's
// title and the avatar refresh once the sender's record is cached.
#include "ChatTestSupport.h"

#include <cmath>

#include "2d/CCLabel.h"
#include "api_support/PictureWords.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "core/MD5.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "net/localserver/PageActionServices.h"
#include "ui/AnyImageView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"

namespace {

using namespace chat_test;
using cocos2d::Size;

// The sizes these tests expect of text are mostly built from measurements taken on the running
// machine, so they hold whichever system font it has. The fixed numbers are the margins and limits
// of the layout itself. Most tests build rows straight from records; only the wrapping test goes
// through the IM server and the dialog.
class ChatRows : public ChatFixture {
protected:
    // The row is filled before it joins the scene. From addChild on the parent keeps it alive, so
    // a test that calls removeFromParent must not touch the pointer afterwards.
    ChatMessageListDialogItem* rowOf(const ptc::chat_message_entity& message, const ptc::userinfo& sender = {}) {
        ChatMessageListDialogItem* row = ChatMessageListDialogItem::create();
        row->setData(message, sender);
        root->addChild(row);
        return row;
    }
    // The sender comes first and the receiver second, and that order alone decides the side of the
    // row; theirs() swaps the two. The status 0 stands for a message that was sent.
    static ptc::chat_message_entity own(const std::string& body, int sendStatus = 0) {
        ptc::chat_message_entity m = text(kDemoPlayer, kFriend, body, 1000);
        m.set_send_status(sendStatus);
        return m;
    }
    static ptc::chat_message_entity theirs(const std::string& body) { return text(kFriend, kDemoPlayer, body, 1000); }
    // One line of the interface font at 30 points.
    static float lineHeight() {
        return cocos2d::Label::createWithSystemFont(Utils::getString("app_name"), "", 30)->getContentSize().height;
    }
    // Measures the very text under test, so the expected heights don't depend on the app's name
    // having glyphs of the same height.
    static float singleLineHeight(const std::string& body) {
        return cocos2d::Label::createWithSystemFont(body, "", 30)->getContentSize().height;
    }
    // The longest run of "字" that stays within the width, and one more.
    static std::pair<std::string, std::string> aroundWidth(float width) {
        // The loop adds one character at a time and ends only because each one makes the text
        // wider. With characters 30 wide and a width of 100, three fit (90) and the pair is three
        // and four characters. A width below one character gives an empty text and a single
        // character.
        std::string text;
        while (Utils::getTextWidth(text + "字", 30) <= width) text += "字";
        return {text, text + "字"};
    }
};

TEST_F(ChatRows, TextLayoutsOfBothSides) {
    // The pair straddles the limit: the first text must stay on one line and the second, one
    // character longer, must break into two. An error of one at the comparison with the limit
    // shows in one of the two cases.
    const auto [fits, over] = aroundWidth(ChatMessageListDialogItem::kMaxLineWidth);
    const float h = singleLineHeight(fits);
    const float w = Utils::getTextWidth(fits, 30);
    const float lh = lineHeight();
    // A bubble width of 0 means the width is not checked; the cases with line breaks use it and
    // state heights only.
    struct Case {
        const char* name;
        ptc::chat_message_entity message;
        Size row;
        Size bubble;
        float labelHeight;
    };
    // Lines are 5 apart, the bubble is 48 taller than the label and the row 45 taller than the
    // bubble, hence the 93. With h = 40 two lines make a label of 85, a bubble of 133 and a row of
    // 178. An empty text doesn't follow the 48: its label is 0 high but its bubble is 135.5. A
    // wrapped bubble is 877 wide, which less the 57 of side margin leaves 820 for the line.
    const Case cases[] = {
        {"own empty text", own(""), Size(1316, 180.5f), Size(57, 135.5f), 0},
        {"peer empty text", theirs(""), Size(1316, 180.5f), Size(57, 135.5f), 0},
        {"own text at the width", own(fits), Size(1316, h + 93), Size(w + 57, h + 48), h},
        {"own text one wider", own(over), Size(1316, 2 * h + 5 + 93), Size(877, 2 * h + 5 + 48), 2 * h + 5},
        {"peer text one wider", theirs(over), Size(1316, 2 * h + 5 + 93), Size(877, 2 * h + 5 + 48), 2 * h + 5},
        // The lines the partner broke stand as he wrote them, empty ones too,
        // each a line of the bubble.
        {"peer CRLF text: the empty line counts", theirs("早\r\n\r\n晚"), Size(1316, 3 * lh + 10 + 93),
         Size(0, 3 * lh + 10 + 48), 3 * lh + 10},
        {"peer LF text: the empty line counts too", theirs("早\n\n晚"), Size(1316, 3 * lh + 10 + 93),
         Size(0, 3 * lh + 10 + 48), 3 * lh + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChatMessageListDialogItem* row = rowOf(c.message);
        const bool mine = c.message.isSelf() == 1;
        cocos2d::ui::ImageView* bubble = mine ? row->getOwnBubble() : row->getPeerBubble();
        EXPECT_TRUE(bubble->isVisible());
        // Both sides' bubbles exist in every row, so the other side's has to be hidden explicitly
        // and is checked as well.
        EXPECT_FALSE((mine ? row->getPeerBubble() : row->getOwnBubble())->isVisible());
        EXPECT_NEAR(row->getContentSize().width, c.row.width, 0.01);
        EXPECT_NEAR(row->getContentSize().height, c.row.height, 0.01);
        if (c.bubble.width > 0) {
            EXPECT_NEAR(bubble->getContentSize().width, c.bubble.width, 0.01);
        }
        EXPECT_NEAR(bubble->getContentSize().height, c.bubble.height, 0.01);
        EXPECT_NEAR(row->getTextLabel()->getContentSize().height, c.labelHeight, 0.01);
        // The avatar sits 38 below the container's top, beside the bubble.
        EXPECT_NEAR(row->getAvatar().frame->getPositionY(), row->getContainer()->getContentSize().height - 38, 0.01);
        EXPECT_FLOAT_EQ(row->getAvatar().frame->getPositionX(), mine ? 1241 : 74);
        row->removeFromParent();
    }
}

// A text that wraps to one, two, three and five lines, typed (or sent as a
// quick phrase where it is longer than the field takes) and received from
// the friend through the IM server: on both sides every line stands inside
// the bubble, which is as tall as the lines, and the list gives the row
// that height.
TEST_F(ChatRows, AWrappedTextStandsWholeInItsBubbleOnBothSides) {
    // The friend needs his own connection to the server before peerSends can speak for him, and
    // his record is cached before the dialog opens on him.
    connectPeer(kFriend);
    signIn(kDemoPlayer, kDemoToken);
    cacheUser(serviceUser(kFriend));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    ASSERT_NE(dialog, nullptr);
    const float lh = lineHeight();
    // Counts on through both loops, so the eight texts each begin at another place. shownRow looks
    // a row up by its text, and a repeated text could hand back the row of an earlier pass.
    size_t start = 0;
    for (int lines : {1, 2, 3, 5}) {
        for (bool mine : {true, false}) {
            SCOPED_TRACE(std::to_string(lines) + (mine ? " lines, own" : " lines, the friend's"));
            const std::string body = textOfLines(lines, start++);
            // Checks the generated text itself first, so a failure further down points at the row
            // and not at the test's input.
            ASSERT_EQ(wrappedLines(body), lines);
            // A text takes one of three ways into the list. The limit of 100 counts UTF-16 units,
            // not bytes: a common Chinese character is one unit but three bytes in UTF-8, so 100
            // of them are still typed although they fill 300 bytes.
            if (!mine) {
                peerSends(kFriend, kDemoPlayer, body);
            } else if (Utf16::fromUtf8(body).size() <= 100) {
                type(body);
                stroke(KeyCode::KEY_ENTER);
            } else {
                // The event carries a plain pointer to a std::string that is not const, so the
                // text is copied first. A local copy lives long enough because the dispatcher
                // calls its listeners before it returns.
                std::string phrase = body;
                cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("COMMON_LANGUAGE_SEND_MSG",
                                                                                           &phrase);
            }
            ChatMessageListDialogItem* row = shownRow(dialog, body);
            ASSERT_NE(row, nullptr);
            cocos2d::Label* label = row->getTextLabel();
            const cocos2d::TextLayout& laid = label->getTextLayout();
            ASSERT_EQ(static_cast<int>(laid.lineWidths.size()), lines) << "the row wraps as the text does";
            // Every line, the last one's foot included, stands inside the label.
            const float textHeight = lines * laid.lineHeight + (lines - 1) * 5;
            // This bound uses the line height the label really laid out with, and half a unit of
            // slack for rounding. The next one compares with the separately measured font height:
            // for three lines of 34.5 that is 113.5, rounded up to 114, and 112 to 116 passes.
            EXPECT_GE(label->getContentSize().height + 0.5f, textHeight);
            EXPECT_NEAR(label->getContentSize().height, std::ceil(lines * lh + (lines - 1) * 5.0f), 2.0f);
            cocos2d::ui::ImageView* bubble = mine ? row->getOwnBubble() : row->getPeerBubble();
            EXPECT_TRUE(bubble->isVisible());
            EXPECT_FLOAT_EQ(bubble->getContentSize().height, label->getContentSize().height + 48);
            EXPECT_FLOAT_EQ(row->getContentSize().height, label->getContentSize().height + 93);
            if (lines > 1) {
                EXPECT_FLOAT_EQ(bubble->getContentSize().width, 877);
            }
            // The label's top and foot lie within the bubble's.
            const cocos2d::Vec2 labelTop = label->convertToWorldSpace(cocos2d::Vec2(0, label->getContentSize().height));
            // Label and bubble are compared in world coordinates, so it doesn't matter which node
            // each hangs on. The y axis points up: the foot is at 0 and the top at the content
            // height.
            const cocos2d::Vec2 labelFoot = label->convertToWorldSpace(cocos2d::Vec2::ZERO);
            const cocos2d::Vec2 bubbleTop = bubble->convertToWorldSpace(cocos2d::Vec2(0, bubble->getContentSize().height));
            const cocos2d::Vec2 bubbleFoot = bubble->convertToWorldSpace(cocos2d::Vec2::ZERO);
            EXPECT_LE(labelTop.y, bubbleTop.y + 0.01f);
            EXPECT_GE(labelFoot.y, bubbleFoot.y - 0.01f);
        }
    }
}

TEST_F(ChatRows, SendStatesShowOnOwnRowsOnly) {
    struct Case {
        int status;
        bool sending;
        bool failed;
    };
    // Only 1 means sending and only 0 means sent. The other two codes, one negative and one
    // positive, must both show the failure mark, so a test for negative values alone would not do.
    for (const Case& c : {Case{1, true, false}, Case{0, false, false}, Case{-1, false, true}, Case{6014, false, true}}) {
        SCOPED_TRACE(c.status);
        ChatMessageListDialogItem* row = rowOf(own("好", c.status));
        EXPECT_EQ(row->getSendingNode()->isVisible(), c.sending);
        // Visibility is not enough: a hidden spinner must not keep its action running, and a
        // visible one must turn.
        EXPECT_EQ(row->getSendingNode()->getNumberOfRunningActions() > 0, c.sending);
        EXPECT_EQ(row->getSendFailIcon()->isVisible(), c.failed);
        if (c.status != 0) {
            // 20 left of the bubble, centred on it.
            const float left = 1220 - row->getOwnBubble()->getContentSize().width - 20;
            // The bubble's right edge is at 1220 and it grows to the left, so the mark moves with
            // its width. A bubble 87 wide puts the mark at 1220 - 87 - 20 = 1113.
            EXPECT_FLOAT_EQ(row->getSendFailIcon()->getPositionX(), left);
            EXPECT_FLOAT_EQ(row->getSendingNode()->getPositionY(), row->getOwnBubble()->getContentSize().height / 2);
        }
        // Laid out again it keeps its state.
        row->setData(row->getMessage(), row->getUser());
        EXPECT_EQ(row->getSendFailIcon()->isVisible(), c.failed);
        row->removeFromParent();
    }
    // The status is set on a received message on purpose: the side has to win over it, and neither
    // mark may show.
    ptc::chat_message_entity peer = theirs("好");
    peer.set_send_status(1);
    ChatMessageListDialogItem* row = rowOf(peer);
    EXPECT_FALSE(row->getSendingNode()->isVisible());
    EXPECT_FALSE(row->getSendFailIcon()->isVisible());
}

TEST_F(ChatRows, VoiceMessagesAreAsWideAsTheyAreLongAndShowTheirText) {
    struct Case {
        bool mine;
        int seconds;
        float bubble;
        float divider;
    };
    // From 10 to 60 seconds the friend's bubble gains 775, which is 15.5 a second if the growth is
    // even. The divider is narrower than its bubble by 43 on the own side and by 45 on the
    // friend's.
    for (const Case& c : {Case{true, 10, 263, 220}, Case{false, 10, 263, 218}, Case{false, 60, 1038, 993}}) {
        SCOPED_TRACE(std::to_string(c.seconds) + (c.mine ? " own" : " peer"));
        ptc::chat_message_entity voice = c.mine ? own("") : theirs("");
        voice.set_type("Voice");
        voice.set_duration(c.seconds);
        voice.set_uuid("file-" + std::to_string(c.seconds));
        voice.set_isread(0);
        ChatMessageListDialogItem* row = rowOf(voice);
        cocos2d::ui::ImageView* bubble = c.mine ? row->getOwnBubble() : row->getPeerBubble();
        EXPECT_NEAR(bubble->getContentSize().width, c.bubble, 0.01);
        ASSERT_NE(row->getDivider(), nullptr);
        EXPECT_NEAR(row->getDivider()->getContentSize().width, c.divider, 0.01);
        EXPECT_TRUE(row->getVoiceIcon()->isVisible());
        EXPECT_EQ(row->getTextLabel()->getString(), Utils::formatLocalized("chat_voice_time_lab", c.seconds));
        // Never heard: the red dot on the friend's message.
        EXPECT_EQ(row->getVoiceRedDot()->isVisible(), !c.mine);
        row->removeFromParent();
    }
    ptc::chat_message_entity heard = theirs("晚上好");
    heard.set_type("Voice");
    heard.set_duration(5);
    heard.set_uuid("heard-file");
    // The heard state is also kept in the profile under the message's uuid. It is stored before
    // the row is built, and the message's own read field is left unset, so this entry alone must
    // hide the dot.
    UserProfile::getInstance()->setStringForKey("Chat_Message_voice_read_status_heard-file", "1");
    ChatMessageListDialogItem* row = rowOf(heard);
    EXPECT_FALSE(row->getVoiceRedDot()->isVisible());
    // In a voice row the first label holds the duration, and the message's text goes to the
    // second.
    EXPECT_EQ(row->getSecondLabel()->getString(), "晚上好");
}

// A voice message's icon is a speaker on either side, bright until the
// message was heard, never a blank tile.
TEST_F(ChatRows, AVoiceMessagesIconIsASpeakerThatDimsOnceHeard) {
    for (bool mine : {true, false}) {
        std::vector<std::string> frames;
        for (int read : {0, 1}) {
            SCOPED_TRACE(std::string(mine ? "own" : "peer") + (read ? " heard" : " new"));
            ptc::chat_message_entity voice = mine ? own("") : theirs("");
            voice.set_type("Voice");
            voice.set_duration(8);
            // The same uuid in each pass leaves the side and the read field as the only
            // differences between the rows.
            voice.set_uuid("icon-file");
            voice.set_isread(read);
            ChatMessageListDialogItem* row = rowOf(voice);
            frames.push_back(row->getVoiceIcon()->getFileName());
            EXPECT_EQ(webapi_test::describedPicture(frames.back()).icon, "speaker") << frames.back();
            row->removeFromParent();
        }
        EXPECT_NE(frames[0], frames[1]) << "a heard message looks another way";
    }
}

TEST_F(ChatRows, PlaybackReportsStartAndEndTheAnimationOfTheRowsOfThatFile) {
    auto voice = [](ptc::chat_message_entity m, const std::string& uuid, int seconds) {
        m.set_type("Voice");
        m.set_uuid(uuid);
        m.set_duration(seconds);
        return m;
    };
    // Two rows share one file and differ in side, a third has another file, and the last has a
    // duration of 0.
    ChatMessageListDialogItem* ownA = rowOf(voice(own(""), "file-a", 30));
    ChatMessageListDialogItem* peerA = rowOf(voice(theirs(""), "file-a", 30));
    ChatMessageListDialogItem* peerB = rowOf(voice(theirs(""), "file-b", 30));
    ChatMessageListDialogItem* shortOne = rowOf(voice(theirs(""), "file-c", 0));
    // These events carry the path as raw characters, unlike the phrase event, which carries a
    // std::string. Listeners cast the pointer blindly, so the two kinds must not be mixed. The
    // path only has to live until the dispatch returns.
    auto dispatch = [](const char* name, const std::string& path) {
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name,
                                                                                   const_cast<char*>(path.c_str()));
    };
    auto playing = [&] {
        return std::vector<bool>{ownA->isVoicePlaying(), peerA->isVoicePlaying(), peerB->isVoicePlaying(),
                                 shortOne->isVoicePlaying()};
    };
    // The reports name the local path of the recording, not the file id, so the test derives the
    // paths by the same function as the rows' class offers.
    const std::string pathA = ChatMessageListDialogItem::localVoicePath("file-a");
    const std::string pathB = ChatMessageListDialogItem::localVoicePath("file-b");

    // Both rows of one file animate, each with its own side's node.
    dispatch("update_chat_voice_msg_playing_run_action", pathA);
    EXPECT_EQ(playing(), (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(ownA->getOwnPlayingNode()->isVisible());
    EXPECT_FALSE(ownA->getVoiceIcon()->isVisible());
    EXPECT_TRUE(peerA->getPeerPlayingNode()->isVisible());
    // The report of the playing file keeps it; another file's ends it.
    dispatch("update_chat_voice_msg_playing_status", pathA);
    EXPECT_EQ(playing(), (std::vector<bool>{true, true, false, false}));
    // A change of recording takes two events: the first starts the rows of the new file, the
    // second ends those of any other. The state is checked after both.
    dispatch("update_chat_voice_msg_playing_run_action", pathB);
    dispatch("update_chat_voice_msg_playing_status", pathB);
    EXPECT_EQ(playing(), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(ownA->getVoiceIcon()->isVisible());
    // The dialog leaving stops every row, whatever the data.
    dispatch("update_chat_voice_msg_playing_status_by_fileid", "");
    EXPECT_EQ(playing(), (std::vector<bool>{false, false, false, false}));
    // A message of no length ends its animation at the next frame.
    shortOne->startVoiceAnimation();
    EXPECT_TRUE(shortOne->isVoicePlaying());
    ASSERT_TRUE(pumpUntil([&] { return !shortOne->isVoicePlaying(); }));
    EXPECT_TRUE(shortOne->getVoiceIcon()->isVisible());
}

// The ids include slashes and parent folder steps. As the name is a digest of 32 lower-case hex
// digits, nothing of the id's own characters reaches the path.
TEST_F(ChatRows, ALocalVoiceCopyIsNamedByTheDigestOfItsFileIdInsideTheVoiceFolder) {
    for (const std::string id : {"file-a", "../../etc/passwd", "a/b", ""}) {
        SCOPED_TRACE(id);
        const std::string path = ChatMessageListDialogItem::localVoicePath(id);
        const std::string folder = NodeUtils::getVoicePath();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. It has to hold before the folder's length is cut off to get the name.
        ASSERT_EQ(path.rfind(folder, 0), 0u);
        const std::string name = path.substr(folder.size());
        EXPECT_EQ(name, MD5::hexDigest(id));
        EXPECT_EQ(name.size(), 32u);
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

TEST_F(ChatRows, AnActionCardRunsItsActionAndClosesTheChat) {
    std::vector<std::pair<int, std::string>> routed;
    // The router and the listener below hold references to this test's locals, so both are taken
    // down at its end, before those locals go.
    PageActionServices::setRouter([&](int action, const std::string& json) { routed.emplace_back(action, json); });
    int closed = 0;
    auto* listener = cocos2d::EventListenerCustom::create("DIALOG_CLICK_ACTION", [&](cocos2d::EventCustom*) { ++closed; });
    // The fixed priority must not be 0, which cocos2d-x reserves for listeners tied to the scene
    // graph.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    ptc::chat_message_entity card = theirs("本周末双倍经验");
    card.set_action_title("活动通知");
    card.set_action_tip("点击查看");
    card.set_action_type(1);
    card.set_action_param(R"({"game_id":7})");
    ChatMessageListDialogItem* row = rowOf(card);
    ASSERT_NE(row->getActionCard(), nullptr);
    EXPECT_FALSE(row->getTextLabel()->isVisible());
    const float width = row->getPeerBubble()->getContentSize().width;
    EXPECT_GE(width, 260);
    EXPECT_LE(width, 880);
    EXPECT_FLOAT_EQ(row->getActionCard()->getContentSize().width, width + 95);
    // A card adds 33 to the bubble's height where a text row adds 45.
    EXPECT_FLOAT_EQ(row->getContentSize().height, row->getPeerBubble()->getContentSize().height + 33);
    // Calls the click handler directly with the row as its sender, so no touch has to be placed on
    // the screen.
    row->getClickEventListener()(row);
    EXPECT_EQ(routed, (std::vector<std::pair<int, std::string>>{{1, R"({"game_id":7})"}}));
    EXPECT_EQ(closed, 1);

    // A notice without an action only shows.
    ptc::chat_message_entity notice = theirs("维护完成");
    // The title alone is enough to make the message a card; no action type is set. After the click
    // both counts must still stand at 1 from the card before.
    notice.set_action_title("公告");
    ChatMessageListDialogItem* plain = rowOf(notice);
    ASSERT_NE(plain->getActionCard(), nullptr);
    plain->getClickEventListener()(plain);
    EXPECT_EQ(routed.size(), 1u);
    EXPECT_EQ(closed, 1);
    // A second layout replaces the card instead of stacking a copy.
    plain->setData(notice, {});
    // Compares with a row laid out once instead of with a fixed number, so the card's inner
    // structure may change without touching the test. A card left over from the first layout would
    // make the counts differ.
    EXPECT_EQ(descendantsOf<cocos2d::ui::Layout>(plain->getContainer()).size(),
              descendantsOf<cocos2d::ui::Layout>(rowOf(notice)->getContainer()).size());
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    PageActionServices::resetAll();
}

TEST_F(ChatRows, PressingARowShowsItsPressedBubble) {
    for (bool mine : {true, false}) {
        ChatMessageListDialogItem* row = rowOf(mine ? own("好") : theirs("好"));
        cocos2d::ui::ImageView* normal = mine ? row->getOwnBubble() : row->getPeerBubble();
        cocos2d::ui::ImageView* pressed = mine ? row->getOwnBubblePressed() : row->getPeerBubblePressed();
        // The pressed look is a second image that takes the normal one's place, so both are
        // checked at each step: showing one without hiding the other would draw them over each
        // other.
        row->setHighlighted(true);
        EXPECT_FALSE(normal->isVisible());
        EXPECT_TRUE(pressed->isVisible());
        row->setHighlighted(false);
        EXPECT_TRUE(normal->isVisible());
        EXPECT_FALSE(pressed->isVisible());
    }
}

TEST_F(ChatRows, TheAvatarFollowsTheCachedRecordOnceItHasAPicture) {
    ChatMessageListDialogItem* row = rowOf(theirs("你好"), user(kFriend));
    // Taken before any record is cached, to prove that the first refresh changes nothing.
    const std::string before = row->getAvatar().avatar->getRequestUrl();
    auto refresh = [] {
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_chat_avatar_action");
    };
    // A cached record without a picture leaves the row as it is.
    cacheUser(user(kFriend, "小伙伴"));
    // The event carries no data: the row has to find the sender's record in the cache by itself,
    // so caching comes before the refresh.
    refresh();
    EXPECT_EQ(row->getAvatar().avatar->getRequestUrl(), before);
    EXPECT_EQ(row->getAvatar().frame->getFileName(), "user_general_headimage_background.png");

    ptc::userinfo cached = user(kFriend, "小伙伴", service.mediaUrl() + "/pictures/avatars/a10002.png");
    // Both levels are set so that the frame's name tells which one wins: the svip frame is shown
    // although the vip level is higher.
    cached.set_vip_level(2);
    cached.set_svip_level(1);
    cached.set_account_title_image(service.mediaUrl() + "/pictures/avatars/a10001.png");
    cacheUser(cached);
    refresh();
    EXPECT_NE(row->getAvatar().avatar->getRequestUrl().find("a10002.png"), std::string::npos);
    EXPECT_EQ(row->getAvatar().frame->getFileName(), "svip_headimage_background.png");
    EXPECT_TRUE(row->getAvatar().titleFrame->isVisible());
    // The row keeps the record it was given.
    EXPECT_EQ(row->getUser().nickname(), "");
}

TEST_F(ChatRows, TheDateRowSaysTheTimeForTodayAndTheDateBefore) {
    // The fields count the year from 1900 and the month from 0, so 11 is December. The -1 for
    // daylight saving leaves that question to mktime, which reads the fields as local time; the
    // expected titles are local too and hold in any time zone.
    std::tm now{};
    now.tm_year = 2026 - 1900;
    now.tm_mon = 11;
    now.tm_mday = 26;
    now.tm_hour = 20;
    now.tm_isdst = -1;
    const int today = static_cast<int>(std::mktime(&now));
    // 20:00 less an hour and five minutes is 18:55 on the same day, so the time stands alone. A
    // full day back is another date, and the title then carries it.
    EXPECT_EQ(ChatMessageListDialogItem::dateRowTitle(today - 3600 - 5 * 60, today), "18:55");
    EXPECT_EQ(ChatMessageListDialogItem::dateRowTitle(today - 86400, today), "2026-12-25 20:00");
    cocos2d::ui::Layout* row = ChatMessageListDialogItem::createDateRow(Utils::getTime());
    EXPECT_FLOAT_EQ(row->getContentSize().width, 1316);
    EXPECT_FLOAT_EQ(row->getContentSize().height, 45);
    auto* stamp = dynamic_cast<cocos2d::ui::Button*>(row->getChildren().at(0));
    ASSERT_NE(stamp, nullptr);
    // A row made for the present moment falls on today, so its title has the five characters of a
    // time such as 18:55.
    EXPECT_EQ(stamp->getTitleText().size(), 5u);
    // The button is as wide as its title at 26 points plus 40: a title 70 wide gives 110.
    EXPECT_FLOAT_EQ(stamp->getContentSize().width, Utils::getTextWidth(stamp->getTitleText(), 26) + 40);
}

}  // namespace
