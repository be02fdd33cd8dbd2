// A long conversation read in the chat dialog by scroll events, against the
// IM test server and the client's own database in the case's home: the list
// holds a window of rows, and scrolling up and down reads the pages beside
// it from what the store holds and what the database kept, in time order,
// every message once.
#include "ChatTestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "core/ChatHistory.h"
#include "core/ChatStore.h"
#include "core/ImSystem.h"
#include "core/WorkThread.h"
#include "ImTestServer.h"
#include "ui/UIListView.h"

namespace {

using namespace chat_test;

class ChatHistoryPaging : public ChatFixture {
protected:
    // Where two runs of texts part, with what each has there; empty when
    // they are the same.
    static std::string firstDifference(const std::vector<std::string>& read, const std::vector<std::string>& expected) {
        const auto [a, b] = std::mismatch(read.begin(), read.end(), expected.begin(), expected.end());
        if (a == read.end() && b == expected.end()) return "";
        const auto around = [](const std::vector<std::string>& run, std::vector<std::string>::const_iterator at) {
            std::string text;
            for (auto it = at - std::min<std::ptrdiff_t>(2, at - run.begin()); it != run.end() && it < at + 3; ++it) {
                text += "\"" + *it + "\" ";
            }
            return text;
        };
        return "at " + std::to_string(a - read.begin()) + " of " + std::to_string(read.size()) + "/" +
               std::to_string(expected.size()) + ": read " + around(read, a) + "| expected " + around(expected, b);
    }

    // Keeps the worker, and with it every page read, waiting until released
    // (at the latest when the case ends).
    struct WorkerHold {
        WorkerHold() {
            WorkThread::getInstance()->post([go = go] {
                while (!*go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        }
        ~WorkerHold() { release(); }
        void release() { *go = true; }
        std::shared_ptr<std::atomic<bool>> go = std::make_shared<std::atomic<bool>>(false);
    };

    ChatMessageDialog* openOnFriend() {
        return showDialog(ChatMessageDialog::create(nullptr, user(kFriend, "小伙伴")));
    }

    // Wheels the list to one end again and again, as a reader does, and
    // gives every message met on the way in the list's order: the rows
    // shown at first and those each page brings beside them. Each page
    // leaves the rows seen last in the list, so the run read so far meets
    // the window's rows at its end.
    std::vector<std::string> readToEnd(ChatMessageDialog* dialog, bool up) {
        cocos2d::ui::ListView* list = dialog->getMessageList();
        std::vector<std::string> seen = shownTexts(dialog);
        for (int page = 0; page < 40 && !seen.empty(); ++page) {
            // The wheel, a few notches a frame, until the list stands at
            // that end.
            const auto atEnd = [&] {
                const float y = list->getInnerContainerPosition().y;
                return up ? y <= list->getMinPosition().y + 1 : y >= list->getMaxPosition().y - 1;
            };
            {
                // The page that end asks for comes once the wheel has
                // stopped there: a page brought in a frame of the wheeling
                // moves the list off the end, and the next notches would
                // ask for the page after it as well, letting go of the rows
                // seen last before they were looked at.
                WorkerHold reading;
                for (int turn = 0; turn < 400 && !atEnd(); ++turn) wheel(list, up ? -3 : 3);
                pump.frames(1);
            }
            EXPECT_TRUE(pumpUntil([&] { return !dialog->isReadingPage(); })) << "page " << page;
            const std::vector<std::string> shown = shownTexts(dialog);
            EXPECT_LE(shown.size(), static_cast<size_t>(ChatMessageDialog::kWindowMessages));
            const std::string& last = up ? seen.front() : seen.back();
            const auto at = std::find(shown.begin(), shown.end(), last);
            if (at == shown.end()) {
                ADD_FAILURE() << "page " << page << ": the list no longer shows \"" << last << "\", it jumped to \""
                              << (shown.empty() ? std::string() : shown.front()) << "\" ... \""
                              << (shown.empty() ? std::string() : shown.back()) << "\"";
                return seen;
            }
            if (up) {
                if (at == shown.begin()) return seen; // nothing older
                seen.insert(seen.begin(), shown.begin(), at);
            } else {
                if (at + 1 == shown.end() && dialog->isShowingNewest()) return seen;
                seen.insert(seen.end(), at + 1, shown.end());
            }
        }
        ADD_FAILURE() << "the list's end was not reached";
        return seen;
    }
};

// From the first message of a long conversation (most of it in the
// database by now, its newest 200 held) down to the newest: each scroll to
// the bottom brings the page after, never a jump to the end.
TEST_F(ChatHistoryPaging, ALongConversationReadsForwardFromItsFirstMessageToItsNewest) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    // The demo's three lines, then the friend's long run.
    std::vector<std::string> expected = friendHeldTexts();
    ASSERT_EQ(expected.size(), 3u);
    constexpr int kCount = 520;
    std::vector<std::string> sent;
    for (int i = 0; i < kCount; ++i) {
        expected.push_back("第" + std::to_string(i) + "条");
        sent.push_back(text(kFriend, kDemoPlayer, expected.back(), 0).toJsonString());
    }
    service.im().deliver(std::to_string(kFriend), std::to_string(kDemoPlayer), sent);
    ASSERT_TRUE(pumpUntil([&] {
        const auto& filed = ChatStore::get().partnerMessages[kFriend];
        return ImSystem::waitingArrivals() == 0 && !filed.empty() && filed.back().text() == expected.back();
    }));

    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isReadingPage(); }));
    ASSERT_EQ(shownTexts(dialog).back(), expected.back());
    const std::vector<std::string> upward = readToEnd(dialog, true);
    ASSERT_FALSE(upward.empty());
    ASSERT_EQ(upward.front(), expected.front()) << "scrolled up to the first message";
    ASSERT_FALSE(dialog->isShowingNewest());

    const std::vector<std::string> forward = readToEnd(dialog, false);
    const std::vector<std::string> window = shownTexts(dialog);
    EXPECT_EQ(forward, expected) << "every message once, in order, from the first to the newest";
    EXPECT_TRUE(dialog->isShowingNewest());
    EXPECT_EQ(window.back(), expected.back());

    // At the newest again, what arrives shows at once.
    service.im().deliver(std::to_string(kFriend), std::to_string(kDemoPlayer),
                         {text(kFriend, kDemoPlayer, "最新", 0).toJsonString()});
    ASSERT_TRUE(pumpUntil([&] { return shownTexts(dialog).back() == "最新"; }));
}

// Two clients write to each other as fast as they can, the service's stamps
// ten minutes ahead of this machine's clock and many messages to one of its
// seconds: the open dialog reads every message once, in the service's order,
// wheeled up from the newest and then down from the first, and the user's
// own newest line, sent last, stands last.
TEST_F(ChatHistoryPaging, AFastExchangeReadsInTheServicesOrderWhateverEitherClockSays) {
    service.im().setClockOffset(600);
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    connectPeer(kFriend);
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    constexpr int kEach = 300;
    const auto line = [](const char* who, int i) { return std::string(who) + " " + (i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i); };
    const size_t seeded = service.im().history(std::to_string(kDemoPlayer), std::to_string(kFriend)).size();
    for (int i = 1; i < kEach; ++i) {
        peerSends(kFriend, kDemoPlayer, line("bravo", i));
        dialog->sendTextMessage(line("alpha", i));
        if (i % 8 == 0) pump.frames(1);
    }
    peerSends(kFriend, kDemoPlayer, line("bravo", kEach));
    const auto stored = [&] { return service.im().history(std::to_string(kDemoPlayer), std::to_string(kFriend)); };
    ASSERT_TRUE(pumpUntil([&] { return stored().size() == seeded + 2 * kEach - 1; }));
    dialog->sendTextMessage(line("alpha", kEach));
    ASSERT_TRUE(pumpUntil([&] { return stored().size() == seeded + 2 * kEach; }));
    std::vector<std::string> expected;
    for (const std::string& json : stored()) {
        ptc::chat_message_entity message;
        ASSERT_TRUE(message.parse(json));
        expected.push_back(message.text());
    }
    ASSERT_EQ(expected.back(), line("alpha", kEach));
    // Every push in, every answer come: the list ends with the service's
    // newest, every own line sent.
    ASSERT_TRUE(pumpUntil([&] {
        const std::vector<std::string> shown = shownTexts(dialog);
        const std::vector<ChatMessageListDialogItem*> all = rows(dialog);
        return shown.size() >= static_cast<size_t>(ChatMessageDialog::kShownMessages) &&
               std::equal(shown.rbegin(), shown.rend(), expected.rbegin()) &&
               std::none_of(all.begin(), all.end(), [](ChatMessageListDialogItem* row) {
                   return row->getMessage().isSelf() == 1 && row->getMessage().send_status() != 0;
               });
    })) << firstDifference(shownTexts(dialog), std::vector<std::string>(expected.end() - shownTexts(dialog).size(), expected.end()));

    EXPECT_EQ(firstDifference(readToEnd(dialog, true), expected), "")
        << "up from the newest, every message once, in the service's order";
    EXPECT_EQ(firstDifference(readToEnd(dialog, false), expected), "") << "down from the first";
    EXPECT_EQ(shownTexts(dialog).back(), line("alpha", kEach));
}

// The service's state was reset: it returns only its three old lines, while
// this client's database holds the newer messages of the conversation from
// its earlier runs (and those three, as it kept them then). The dialog
// shows the newest of all of them, and scrolling up reads the rest, in time
// order and each once; a message arriving now stands after them.
TEST_F(ChatHistoryPaging, StoredMessagesNewerThanWhatTheServiceReturnsShowInOrder) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    std::vector<std::string> expected = keepEarlierRun(527);
    ASSERT_EQ(expected.size(), 3u + 527u);

    // And the friend writes now, after all of them.
    connectPeer(kFriend);
    peerSends(kFriend, kDemoPlayer, "刚到");
    expected.push_back("刚到");
    ASSERT_TRUE(pumpUntil([] {
        const auto& filed = ChatStore::get().partnerMessages[kFriend];
        return !filed.empty() && filed.back().text() == "刚到" && ImSystem::waitingArrivals() == 0;
    }));

    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([&] {
        const std::vector<std::string> shown = shownTexts(dialog);
        return shown.size() >= 2 && shown[shown.size() - 2] == "记录526";
    })) << "the stored messages show, the newest last but the new arrival";
    const std::vector<std::string> shown = shownTexts(dialog);
    EXPECT_EQ(shown, std::vector<std::string>(expected.end() - ChatMessageDialog::kShownMessages, expected.end()));
    EXPECT_TRUE(dialog->isShowingNewest());

    EXPECT_EQ(readToEnd(dialog, true), expected) << "up to the service's first line, every message once, in order";
}

// After a restart the store holds the newest of a conversation and the
// database the rest. Scrolling up brings the rows before the held ones, and
// the date rows then stand where a list made from its new first row has
// them, each before a line more than five minutes after the last: none is
// left where the held rows began, between two lines of one minute.
TEST_F(ChatHistoryPaging, TheDateRowsOfAPageReadBackFollowOnFromItsFirstRow) {
    // Six lines a minute from the start of a minute two days ago; the
    // newest 50 held, the line before them in the same minute.
    const int64_t start = (static_cast<int64_t>(std::time(nullptr)) - 2 * 86400) / 60 * 60;
    constexpr int kCount = 120;
    std::vector<ptc::chat_message_entity> lines;
    for (int i = 0; i < kCount; ++i) {
        const bool own = i % 2 == 0;
        ptc::chat_message_entity line =
            own ? text(kDemoPlayer, kFriend, "", start + 10 * i) : text(kFriend, kDemoPlayer, "", start + 10 * i);
        line.set_text("第" + std::to_string(i) + "行");
        line.set_conversation(std::to_string(kFriend));
        lines.push_back(line);
    }
    const size_t firstHeld = kCount - ChatMessageDialog::kShownMessages;
    ASSERT_EQ((lines[firstHeld].timestamp()) / 60, (lines[firstHeld - 1].timestamp()) / 60);
    ChatHistory::keep(kDemoPlayer, kFriend, lines);
    ChatStore& store = ChatStore::get();
    store.historyOwner = kDemoPlayer;
    store.partners = {user(kFriend, "小伙伴")};
    store.partnerMessages[kFriend].assign(lines.begin() + static_cast<std::ptrdiff_t>(firstHeld), lines.end());

    // Each message row dated exactly when a list made from its first row dates it.
    const auto expectDatedAsFromTheFirstRow = [&](ChatMessageDialog* dialog) {
        int64_t lastDate = 0;
        bool first = true;
        bool afterDate = false;
        for (cocos2d::ui::Widget* item : dialog->getMessageList()->getItems()) {
            auto* row = dynamic_cast<ChatMessageListDialogItem*>(item);
            if (!row) {
                afterDate = true;
                continue;
            }
            const auto time = static_cast<int64_t>(row->getMessage().timestamp());
            const bool wanted = first || time > lastDate + ChatMessageDialog::kDateRowGap;
            EXPECT_EQ(afterDate, wanted) << "the date row before \"" << row->getMessage().text() << "\"";
            if (wanted) lastDate = time;
            first = false;
            afterDate = false;
        }
    };
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isReadingPage(); }));
    ASSERT_EQ(shownTexts(dialog).front(), "第" + std::to_string(firstHeld) + "行");
    expectDatedAsFromTheFirstRow(dialog);

    cocos2d::ui::ListView* list = dialog->getMessageList();
    for (int turn = 0; turn < 400 && list->getInnerContainerPosition().y > list->getMinPosition().y + 1; ++turn) {
        wheel(list, -3);
    }
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isReadingPage() && shownTexts(dialog).front() != lines[firstHeld].text(); }))
        << "the page before the held rows read back";
    const std::vector<std::string> shown = shownTexts(dialog);
    ASSERT_NE(std::find(shown.begin(), shown.end(), lines[firstHeld - 1].text()), shown.end());
    expectDatedAsFromTheFirstRow(dialog);
}

// A text sent while the stored page is still on its way keeps its row,
// last, through the list's rebuilding, and turns sent when the service
// answers.
TEST_F(ChatHistoryPaging, ATextSentWhileTheStoredPageIsReadKeepsItsRow) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    const std::vector<std::string> expected = keepEarlierRun(60);
    WorkerHold worker;
    service.im().holdAnswers("send");
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isReadingPage());
    dialog->sendTextMessage("稍等");
    ASSERT_TRUE(pumpUntil([&] { return service.im().heldAnswers("send") == 1; }));
    worker.release();
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isReadingPage(); }));

    const std::vector<std::string> shown = shownTexts(dialog);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back(), "稍等");
    EXPECT_EQ(shown[shown.size() - 2], expected.back()) << "the stored messages before it";
    EXPECT_EQ(rows(dialog).back()->getMessage().send_status(), 1);
    service.im().releaseAnswers("send");
    ASSERT_TRUE(pumpUntil([&] { return rows(dialog).back()->getMessage().send_status() == 0; }));
    EXPECT_EQ(shownTexts(dialog), shown);
}

// A message filed while the stored page is read, its announcement still
// waiting behind the page's answer: the rebuilt list shows it, and the
// announcement does not add it again.
TEST_F(ChatHistoryPaging, AMessageFiledWhileTheStoredPageIsReadShowsOnce) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    const std::vector<std::string> expected = keepEarlierRun(60);
    WorkerHold worker;
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isReadingPage());
    const ptc::chat_message_entity arrived =
        text(kFriend, kDemoPlayer, "路上", static_cast<int64_t>(std::time(nullptr)));
    ChatStore::get().fileMessages(kFriend, {arrived});
    ChatStore::get().latestBatch = {arrived};
    worker.release();
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isReadingPage(); }));
    ASSERT_EQ(shownTexts(dialog).back(), "路上");
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_chat_message_list",
                                                                                reinterpret_cast<void*>(intptr_t(1)));
    pump.frames(1);
    const std::vector<std::string> shown = shownTexts(dialog);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "路上"), 1);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], expected.back());
}

// A burst filed, the dialog opened on the store, and only then the burst
// announced: the rows stay the store's newest, in order and each once (the
// announcement appended the burst's older messages, gone to the database,
// under the newest).
TEST_F(ChatHistoryPaging, ABurstAnnouncedAfterTheDialogOpenedAddsNothingBelowTheNewest) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    const auto start = static_cast<int64_t>(std::time(nullptr)) - 1000;
    std::vector<ptc::chat_message_entity> burst;
    for (int i = 0; i < 260; ++i) burst.push_back(text(kFriend, kDemoPlayer, std::to_string(1000 + i), start + i));
    ChatStore::get().fileMessages(kFriend, burst);
    ChatStore::get().latestBatch = burst;
    ASSERT_LT(ChatStore::get().partnerMessages[kFriend].size(), burst.size()) << "the oldest went to the database";

    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isReadingPage(); }));
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_chat_message_list",
                                                                                reinterpret_cast<void*>(intptr_t(1)));
    pump.frames(1);
    const std::vector<std::string> shown = shownTexts(dialog);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "1259");
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()) &&
                std::adjacent_find(shown.begin(), shown.end()) == shown.end())
        << "in order, each once: " << shown.front() << " ... " << shown.back();
}

}  // namespace
