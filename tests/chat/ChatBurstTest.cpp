// A partner who sends without end, through the IM test server: what the
// client holds of the conversation stays bounded (the store's held tail, the
// open dialog's rows), a burst is filed a slice per turn of the UI thread
// with other posted work served between the slices, and what no longer fits
// is read back from the database as the user scrolls up.
#include "ChatTestSupport.h"
#include "api_support/ChatAsks.h"
#include "api_support/DatabaseWriterHold.h"
#include "api_support/WorkerTurnHold.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/ImArrivals.h"
#include "core/ImSystem.h"
#include "core/UiThread.h"
#include "ImTestServer.h"
#include "ui/UIListView.h"

namespace {

using namespace chat_test;

class ChatBurst : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        // Ahead of the dialog, which empties the batch it handles.
        filedCounter = cocos2d::EventListenerCustom::create("update_chat_message_list", [this](cocos2d::EventCustom*) {
            filed += ChatStore::get().latestBatch.size();
            mostWaiting = std::max(mostWaiting, ImSystem::waitingArrivals());
        });
        cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(filedCounter, -1);
    }
    void TearDown() override {
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(filedCounter);
        ChatFixture::TearDown();
    }

    ChatMessageDialog* openOnFriend() {
        return showDialog(ChatMessageDialog::create(nullptr, user(kFriend, "小伙伴")));
    }

    // The friend's burst, from a thread of its own: the server writes while
    // the client reads, and the client reads as this thread pumps its UI.
    std::thread burst(int first, int count) {
        std::vector<std::string> texts;
        texts.reserve(static_cast<size_t>(count));
        for (int i = first; i < first + count; ++i) {
            texts.push_back(text(kFriend, kDemoPlayer, "第" + std::to_string(i) + "条", 0).toJsonString());
        }
        return std::thread([this, texts = std::move(texts)] {
            service.im().deliver(std::to_string(kFriend), std::to_string(kDemoPlayer), texts);
        });
    }

    static size_t heldBytes(const std::vector<ptc::chat_message_entity>& messages) {
        size_t bytes = 0;
        for (const auto& m : messages) bytes += m.toJsonString().size();
        return bytes;
    }

    cocos2d::EventListenerCustom* filedCounter = nullptr;
    size_t filed = 0;
    size_t mostWaiting = 0;
};

TEST_F(ChatBurst, FortyThousandMessagesLeaveTheStoreAndTheOpenDialogBoundedAndOtherWorkServedBetweenSlices) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getPeerId(), kFriend);

    constexpr int kBursts = 4;
    constexpr int kPerBurst = 10000;
    for (int b = 0; b < kBursts; ++b) {
        const size_t before = filed;
        std::thread sender = burst(b * kPerBurst, kPerBurst);
        if (b == 0) {
            // A page's answer posted from another thread while the burst
            // is being filed: it runs between two slices, long before the
            // burst's last one.
            ASSERT_TRUE(pumpUntil([&] { return filed > before; }));
            size_t filedWhenServed = 0;
            bool served = false;
            std::thread([&] { ui_thread::post([&] { filedWhenServed = filed, served = true; }); }).join();
            ASSERT_TRUE(pumpUntil([&] { return served; }));
            EXPECT_LE(filedWhenServed - before, 2 * ImArrivals::kSlice);
            EXPECT_LT(filedWhenServed - before, static_cast<size_t>(kPerBurst)) << "served before the burst ended";
        }
        ASSERT_TRUE(pumpUntil([&] { return filed - before == static_cast<size_t>(kPerBurst); }))
            << "burst " << b << ": " << filed - before;
        sender.join();
    }
    EXPECT_LE(mostWaiting, ImArrivals::kWaitingLimit) << "the messages waiting for the UI thread stay bounded";

    const auto& held = ChatStore::get().partnerMessages[kFriend];
    EXPECT_LE(held.size(), ChatStore::kHeldMessages);
    EXPECT_LE(heldBytes(held), ChatStore::kHeldMessages * 1024);
    // Held as filed: a conversation read during the burst may have brought
    // the newest before the last arrivals came.
    const auto newest = std::max_element(held.begin(), held.end(), ChatStore::before);
    ASSERT_NE(newest, held.end());
    EXPECT_EQ(newest->text(), "第39999条");
    EXPECT_LE(ChatStore::get().openConversation.size(), ChatStore::kHeldMessages);
    const std::vector<ChatMessageListDialogItem*> shown = rows(dialog);
    EXPECT_LE(shown.size(), static_cast<size_t>(ChatMessageDialog::kWindowMessages));
    EXPECT_LE(dialog->getMessageList()->getItems().size(), 2u * ChatMessageDialog::kWindowMessages);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()->getMessage().text(), "第39999条");
}

// What went past the held tail is in the database: scrolling up in the
// dialog brings it back a page at a time, oldest above, and the list still
// holds no more rows than its window.
TEST_F(ChatBurst, ScrollingUpReadsOlderMessagesBackFromTheDatabase) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    // The sign-in's read-back filed the demo history already.
    const size_t before = filed;
    constexpr int kCount = 600;
    std::thread sender = burst(0, kCount);
    ASSERT_TRUE(pumpUntil([&] { return filed - before == static_cast<size_t>(kCount); })) << filed - before;
    sender.join();
    ASSERT_TRUE(pumpUntil([] { return ImSystem::waitingArrivals() == 0; }));

    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(rows(dialog).size(), static_cast<size_t>(ChatMessageDialog::kShownMessages));
    cocos2d::ui::ListView* list = dialog->getMessageList();
    // Each page read leaves the rows the user saw in place, below the new
    // ones: the top is one scroll away again.
    const auto scrollToTop = [&] {
        list->jumpToTop();
        pump.frames(1);
    };
    std::string oldest = rows(dialog).front()->getMessage().text();
    EXPECT_EQ(oldest, "第550条");
    // Up through the store's held tail, then on into the database.
    for (int page = 0; page < 8; ++page) {
        scrollToTop();
        ASSERT_TRUE(pumpUntil([&] { return !dialog->isReadingPage(); }));
        ASSERT_TRUE(pumpUntil([&] { return rows(dialog).front()->getMessage().text() != oldest; })) << "page " << page;
        oldest = rows(dialog).front()->getMessage().text();
        EXPECT_LE(rows(dialog).size(), static_cast<size_t>(ChatMessageDialog::kWindowMessages));
    }
    EXPECT_EQ(oldest, "第150条");
    EXPECT_FALSE(dialog->isShowingNewest());
    // The rows stand oldest first, one after another, in the service's
    // order (its time, then its sequence).
    const std::vector<ChatMessageListDialogItem*> shown = rows(dialog);
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_TRUE(ChatStore::before(shown[i - 1]->getMessage(), shown[i]->getMessage()))
            << shown[i - 1]->getMessage().text() << " " << shown[i]->getMessage().text();
    }
    // Scrolling back down reads the pages after, up to the newest.
    list->jumpToBottom();
    pump.frames(1);
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isReadingPage(); }));
    EXPECT_EQ(rows(dialog).back()->getMessage().text(), "第299条");
    for (int page = 0; page < 8 && !dialog->isShowingNewest(); ++page) {
        list->jumpToBottom();
        pump.frames(1);
        ASSERT_TRUE(pumpUntil([&] { return !dialog->isReadingPage(); }));
    }
    ASSERT_TRUE(dialog->isShowingNewest());
    EXPECT_EQ(rows(dialog).back()->getMessage().text(), "第599条");
}

// A burst received while the dialog is open makes the parts (bubbles,
// avatar, labels and their listeners) of the rows near the view only, the
// few the view shows whatever the burst's size; the rows above make theirs
// as the user scrolls up to them.
TEST_F(ChatBurst, OfABurstOnlyTheRowsNearTheViewAreMade) {
    ChatStore::get().partners.push_back(user(kFriend, "小伙伴"));
    for (int i = 0; i < 10; ++i) {
        ChatStore::get().partnerMessages[kFriend].push_back(text(kFriend, kDemoPlayer, "早" + std::to_string(i), 1000 + i));
    }
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    cocos2d::ui::ListView* list = dialog->getMessageList();
    const auto made = [&] {
        std::vector<size_t> indices;
        const auto& items = list->getItems();
        for (ssize_t i = 0; i < items.size(); ++i) {
            auto* row = dynamic_cast<ChatMessageListDialogItem*>(items.at(i));
            if (row && row->getContainer()) indices.push_back(static_cast<size_t>(i));
        }
        return indices;
    };

    std::vector<ptc::chat_message_entity> burst;
    for (int i = 0; i < 3000; ++i) burst.push_back(text(kFriend, kDemoPlayer, "第" + std::to_string(i) + "条", 5000 + i));
    ChatStore::get().latestBatch = burst;
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_chat_message_list",
                                                                                reinterpret_cast<void*>(intptr_t(1)));
    pump.frames(1);
    const std::vector<ChatMessageListDialogItem*> shown = rows(dialog);
    ASSERT_EQ(shown.size(), static_cast<size_t>(ChatMessageDialog::kWindowMessages));
    EXPECT_EQ(shown.back()->getMessage().text(), "第2999条");
    ASSERT_NE(shown.back()->getContainer(), nullptr) << "the newest, in view, is made";
    const std::vector<size_t> atBottom = made();
    EXPECT_GE(atBottom.size(), 3u);
    EXPECT_LE(atBottom.size(), 12u) << "of the window's rows only those near the view";
    // Every row keeps the size it has once made: the rows above stand
    // where they will stay.
    const float height = list->getInnerContainerSize().height;
    list->jumpToPercentVertical(50);
    pump.frames(1);
    const std::vector<size_t> halfway = made();
    EXPECT_GT(halfway.size(), atBottom.size());
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, height);
    EXPECT_EQ(shown.front()->getContainer(), nullptr) << "the oldest, far above, is not made yet";
    // The top asks the history for the page before it; the worker is held,
    // so that page is still on its way while the rows that stand are looked
    // at (a worker done before the frame would bring it in that frame).
    WorkerTurnHold reading;
    reading.hold();
    list->jumpToTop();
    pump.frames(1);
    EXPECT_NE(rows(dialog).front()->getContainer(), nullptr);
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, height);
    reading.release();
}

// The worker in the middle of a long write of the database (a burst's rows
// and their commit on a busy disk) holds the file's lock. The open dialog
// goes on meanwhile: a burst of the friend shows, each row with his name
// and face, the oldest the store lets go of wait for the worker, and a
// record of him saved meanwhile is what the rows read from then on.
TEST_F(ChatBurst, TheOpenDialogShowsABurstWithItsSendersRecordWhileTheDatabaseIsBeingWritten) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    // The partners' records the sign-in asked for come in before the case
    // caches its own, and those the open dialog asks for before the burst:
    // an answer that came during the burst would leave the rows made before
    // it with the record they were made with until the worker announces it.
    ASSERT_TRUE(pumpUntil(chat_asks::recordsAnswered));
    ASSERT_NO_FATAL_FAILURE(cacheUser(user(kFriend, "小伙伴", "http://127.0.0.1/face-1.png")));
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isReadingPage() && chat_asks::recordsAnswered(); }));

    DatabaseWriterHold hold;
    // Something to write: the worker takes it and stays inside the write.
    DBUtils::saveUserInfoAsync(kDemoPlayer + 100, user(kDemoPlayer + 100, "路人").toJsonString());
    ASSERT_TRUE(pumpUntil([&] { return hold.entered(); }));

    // More than the store holds, so that its oldest go to the database.
    constexpr int kCount = static_cast<int>(ChatStore::kHeldMessages) + 60;
    const size_t before = filed;
    std::thread sender = burst(0, kCount);
    const bool shown = pumpUntil([&] {
        const std::vector<ChatMessageListDialogItem*> now = rows(dialog);
        return filed - before == static_cast<size_t>(kCount) && !now.empty() &&
               now.back()->getMessage().text() == "第" + std::to_string(kCount - 1) + "条";
    });
    sender.join();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(hold.outwaited()) << "the UI thread waited for the database's writer";
    const std::vector<ChatMessageListDialogItem*> shownRows = rows(dialog);
    ASSERT_FALSE(shownRows.empty());
    // His record as the cache has it by now, or the one cached above: a
    // conversations read during the burst asks the service for his record
    // again, and its answer may come after the last row was made (the rows
    // take it once the held worker announces it).
    const ptc::userinfo cached = ChatMessageDialog::loadCachedUserInfo(kFriend);
    ASSERT_EQ(cached.id(), kFriend);
    ASSERT_FALSE(cached.avatar().empty());
    EXPECT_EQ(shownRows.back()->getUser().nickname(), cached.nickname());
    const std::string face = shownRows.back()->getUser().avatar();
    EXPECT_TRUE(face == cached.avatar() || face == "http://127.0.0.1/face-1.png") << face;

    // Saved while the file is still held: read at once.
    ChatMessageDialog::cacheUserInfo(user(kFriend, "小伙伴", "http://127.0.0.1/face-2.png"));
    EXPECT_EQ(ChatMessageDialog::loadCachedUserInfo(kFriend).avatar(), "http://127.0.0.1/face-2.png");
    EXPECT_FALSE(hold.outwaited());
    hold.release();

    // Once the worker is through, the file holds what waited: the records
    // (read by the open the first load after the close asks the worker
    // for), and the oldest messages the store let go of.
    DBUtils::close();
    ChatMessageDialog::loadCachedUserInfo(kFriend);
    // No frame meanwhile: an answer with his record would be saved over it.
    ASSERT_TRUE(DatabaseWriterHold::workerTurnPassed());
    ASSERT_TRUE(DBUtils::fileRead());
    EXPECT_EQ(ChatMessageDialog::loadCachedUserInfo(kFriend).avatar(), "http://127.0.0.1/face-2.png");
    EXPECT_EQ(ChatMessageDialog::loadCachedUserInfo(kDemoPlayer + 100).nickname(), "路人");
    const std::vector<std::string> kept = DBUtils::chatMessagesBefore(kDemoPlayer, kFriend, INT64_MAX, "", kCount);
    EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [](const std::string& json) {
        ptc::chat_message_entity message;
        return message.parse(json) && message.text() == "第0条";
    }));
}

}  // namespace
