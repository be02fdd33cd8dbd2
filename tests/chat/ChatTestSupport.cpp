/*
 * Drives a real chat client, frame by frame on the test's own thread, against a local web and IM
 * service, and reads the outcome from the widgets, the store, the database file and the server.
 * Each case gets its service, writable path and emptied singletons in SetUp, and TearDown takes
 * them down in an order that lets late results still land in that case's database. The free
 * functions take a service and pump, and the fixture members of the same names forward to them.
 * Waiting is done by pumping frames until a condition holds, so a condition must be one that
 * pumped frames can bring about.
 */
#include "ChatTestSupport.h"

#include <algorithm>
#include <ctime>

#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "2d/CCSpriteFrameCache.h"
#include "2d/ZervaVirtualScene.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "core/ChatHistory.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/DBUtils.h"
#include "core/ImMissedMessages.h"
#include "core/ImSystem.h"
#include "api_support/ProgramStrings.h"
#include "core/MyUser.h"
#include "core/Utf16.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/WorkThread.h"
#include "ImTestServer.h"
#include "net/HttpWorker.h"
#include "net/NetImageCache.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIListView.h"
#include "ui/UITextField.h"

#include <sqlite3.h>

namespace chat_test {

namespace {

// The list mixes message rows with other items such as date rows, and the cast is what tells them
// apart. The result keeps the list's order, which shownTexts relies on.
std::vector<ChatMessageListDialogItem*> messageRows(ChatMessageDialog* dialog) {
    std::vector<ChatMessageListDialogItem*> found;
    for (cocos2d::ui::Widget* item : dialog->getMessageList()->getItems()) {
        if (auto* row = dynamic_cast<ChatMessageListDialogItem*>(item)) found.push_back(row);
    }
    return found;
}

// Matches the whole text exactly, so two messages with the same words give two rows. Cases that
// need a single row should use distinct words.
std::vector<ChatMessageListDialogItem*> messageRowsOf(ChatMessageDialog* dialog, const std::string& body) {
    std::vector<ChatMessageListDialogItem*> found;
    for (ChatMessageListDialogItem* row : messageRows(dialog)) {
        if (row->getMessage().text() == body) found.push_back(row);
    }
    return found;
}

// Statuses 0 and 1 are the two that do not count as failed, and any other value does. An own line
// with status 2 gives true, while the same status on a received line gives false.
bool ownFailedLine(const ptc::chat_message_entity& message) {
    return message.isSelf() == 1 && message.send_status() != 0 && message.send_status() != 1;
}

}  // namespace

void cutMessaging(localservice::LocalService& service, cocos2d::testing::FramePump& pump) {
    // Refusal goes on before the drop. The other way round, a quick reconnect could be accepted
    // and the link might never come to rest in Waiting.
    service.im().setRefusing(true);
    ASSERT_TRUE(service.im().dropConnection(std::to_string(kDemoPlayer)));
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() == ImLink::State::Waiting; }));
}

void messagingBack(localservice::LocalService& service, cocos2d::testing::FramePump& pump) {
    service.im().setRefusing(false);
    // An attempt already under way when the refusal is lifted can end either way: turned down,
    // which leaves the link Waiting, or accepted, which signs it in. Waiting for just one of the
    // two could time out.
    ASSERT_TRUE(pump.settleUntil([] {
        return ImSystem::linkState() == ImLink::State::Waiting || ImSystem::getState() == ImSystem::SignedIn;
    }));
    // The quarter second carries the clock past the planned moment instead of exactly onto it: a
    // planned pause of 2 seconds advances 2.25. A link that is already signed in has no pause to
    // skip.
    if (ImSystem::linkState() == ImLink::State::Waiting) pump.advance(ImSystem::plannedPause() + 0.25);
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
}

// History entries are JSON records, not bare text, so each is parsed before its words are
// compared. An entry that does not parse is left out of the count.
int serverHolds(localservice::LocalService& service, const std::string& body) {
    int count = 0;
    for (const std::string& json : service.im().history(std::to_string(kDemoPlayer), std::to_string(kFriend))) {
        ptc::chat_message_entity record;
        if (record.parse(json) && record.text() == body) ++count;
    }
    return count;
}

ChatMessageListDialogItem* shownRow(cocos2d::testing::FramePump& pump, ChatMessageDialog* dialog,
                                    const std::string& body) {
    // The size is tested first, so the [0] is not reached on an empty list. EXPECT is used because
    // the ASSERT macros need a function returning void, so a timeout is recorded and the code goes
    // on.
    EXPECT_TRUE(pump.runUntil(
        [&] { return messageRowsOf(dialog, body).size() == 1 && messageRowsOf(dialog, body)[0]->isBuilt(); }))
        << messageRowsOf(dialog, body).size() << " rows of \"" << body << "\"";
    const auto found = messageRowsOf(dialog, body);
    // After a timeout this can still return a row that is not built, if there is exactly one. None
    // or several give null, so callers check before using it.
    return found.size() == 1 ? found[0] : nullptr;
}

ChatMessageListDialogItem* failedRow(cocos2d::testing::FramePump& pump, ChatMessageDialog* dialog,
                                     const std::string& body) {
    ChatMessageListDialogItem* row = shownRow(pump, dialog, body);
    if (!row) return nullptr;
    // One more frame lets the row take in a status that changed as it was built. The checks after
    // it do not stop the function: a row that is not marked failed is still returned, with the
    // failure recorded.
    pump.frames(1);
    EXPECT_TRUE(ownFailedLine(row->getMessage())) << row->getMessage().send_status();
    EXPECT_TRUE(row->getSendFailIcon()->isVisible()) << "its red mark";
    return row;
}

void tapFailMark(cocos2d::testing::FramePump& pump, ChatMessageListDialogItem* row) {
    cocos2d::ui::ImageView* mark = row->getSendFailIcon();
    // The injector takes world coordinates, so the middle of the mark is converted from its own
    // space. A mark of 40 by 40 is tapped at its local (20, 20), wherever the list has scrolled
    // it.
    cocos2d::InputInjector::getInstance()->tap(mark->convertToWorldSpace(
        cocos2d::Vec2(mark->getContentSize().width / 2, mark->getContentSize().height / 2)));
    pump.frames(1);
}

cocos2d::Label* wrappedProbe(const std::string& text) {
    cocos2d::Label* probe = cocos2d::Label::createWithSystemFont(text, "", 30);
    probe->setLineSpacing(5);
    // Width is fixed and a height of 0 leaves it free, so the text wraps without being cut. Font
    // size, spacing and width have to match what a message row uses, or the line counts say
    // nothing about the row.
    probe->setDimensions(ChatMessageListDialogItem::kMaxLineWidth, 0);
    return probe;
}

int wrappedLines(const std::string& text) { return wrappedProbe(text)->getStringNumLines(); }

std::string textOfLines(int lines, size_t from) {
    const std::u16string sentence = Utf16::fromUtf8("今晚一起来玩星际突击吧，我们在老地方集合，谁先到谁开房间，不见不散！");
    std::u16string text;
    // Adds one character at a time and lays the text out again, so it stops at the first length
    // that reaches the wanted line. The second condition forces at least two characters, even when
    // one line is asked for.
    for (size_t i = from; wrappedLines(Utf16::toUtf8(text)) < lines || text.size() < 2; ++i) {
        // The sentence repeats as needed: it has 34 characters, so starting from 33 gives its last
        // one and then its first. Each of them is a single UTF-16 unit, so no character is split;
        // a replacement sentence should keep to that.
        text += sentence[i % sentence.size()];
    }
    return Utf16::toUtf8(text);
}

bool toastShownOrQueued(const std::string& text) {
    // Queued toasts are not yet in the scene, so the tree and the queue are both searched. A toast
    // found in both places changes nothing, as one match is enough.
    std::vector<Toast*> toasts = descendantsOf<Toast>(cocos2d::Director::getInstance()->getRunningScene());
    const auto& queued = ToastManager::getInstance()->getQueue();
    toasts.insert(toasts.end(), queued.begin(), queued.end());
    return std::any_of(toasts.begin(), toasts.end(),
                       [&text](Toast* toast) { return webapi_test::textOf(toast) == text; });
}

// A fatal failure here skips the case's body, but GoogleTest still runs TearDown, which therefore
// has to cope with a setup that stopped halfway.
void ChatFixture::SetUp() {
    ASSERT_FALSE(webapi_test::scratchRoot().empty());
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A database of the case's own, each time it runs: the user cache and
    // the history start empty, whichever case of the same name or run of a
    // repeat came before.
    static int runs = 0;
    // The counter is shared by all cases in the process, so a first case ends in ".1" and its
    // repeat in a higher number, which gives it a different folder.
    const std::string name = std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(++runs);
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    files->setWritablePath(webapi_test::scratchRoot() + "/writable-" + name + "/");
    // One the last case's last frames opened again goes: this one opens its own.
    DBUtils::close();
    // So does an image cache that a picture view leaving the last case's
    // stage asked for again: it keeps its folders in that case's writable
    // path, where this case's downloads cannot be moved.
    NetImageCache::destroy();
    std::string error;
    // The service starts before the client is configured because its web address and IM port are
    // read from it below.
    ASSERT_TRUE(service.start(&error)) << error;

    UserProfile* profile = UserProfile::getInstance();
    profile->setOptionWebURL(service.webUrl());
    profile->setDeviceId("demo-device-1");
    profile->setAccountLoginToken(kDemoToken);
    profile->setCustomNewMessageInGameLook(false);
    profile->setCustomNewMessageTouchLook(false);
    profile->setCustomNewMessageRBLook(false);
    profile->setCustomDefaultReceiveMsgType(0);
    profile->setCustomFriendMsgPermission("0,1,2,3,4");
    CoreSettings::setImAddress("127.0.0.1", service.imPort());
    // The service's IM speaks TLS with the test authority.
    CoreSettings::setTlsCaFile(ImTestServer::caFile());

    cocos2d::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(1920, 1080,
                                                                               cocos2d::ResolutionPolicy::SHOW_ALL);
    // The sprite sheet below is named by a relative path, so the search paths have to be in place
    // before it is loaded.
    files->addSearchPath(ZERVA_GENERATED_RESOURCE_DIR);
    files->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
    cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    ASSERT_TRUE(webapi_test::loadProgramStrings());

    MyUser::setAccountId(kDemoPlayer);
    MyUser::setForbiddenSpeak(0);
    Utils::setChatDisabled(false);
    ChatStore& store = ChatStore::get();
    // What the last case's last frames filed (a conversation read answered
    // after its sign-out) is of no account of this one: it goes to no
    // database, this case's least of all.
    store.historyOwner = 0;
    store.clear();
    store.onlineRequestStamps.clear();
    store.commonSentences.clear();
    store.onlineRequestInFlight = false;
    store.usersRequestInFlight = false;
    ImSystem::resetForTesting();

    cocos2d::InputInjector::getInstance()->reset();
    FocusInputState::inputMode = 1;
    FocusInputState::skipNextMove = false;
    root = cocos2d::ZervaVirtualScene::create();
    cocos2d::Director::getInstance()->runWithScene(root);
    // The director switches scenes inside a frame, so this one makes root the running scene before
    // the focus manager starts. The toast searches also begin from the running scene.
    pump.frames(1);
    FocusManager::getInstance()->start();
}

void ChatFixture::TearDown() {
    // The second client leaves while the service is still up, and before the mutex and list its
    // callback writes to are destroyed with the fixture.
    peer.uninit();
    ImSystem::resetForTesting();
    // What the case's last turn posted (the result of a send it made last)
    // is filed now, into the case's own conversations; filed after the
    // database closed, it would wait for the next case's file.
    pump.frames(1);
    // The case's conversations go to its own database, not the next one's.
    ChatStore::get().clear();
    FocusManager::destroyInstance();
    ToastManager::destroyInstance();
    cocos2d::InputInjector::getInstance()->reset();
    DBUtils::close();
    WorkThread::destroyInstance();
    NetImageCache::destroy();
    HttpWorker::destroyInstance();
    // These frames run what the teardown above has posted, while the profile still exists; hence
    // the profile is destroyed only after them.
    pump.frames(2);
    UserProfile::destroyInstance();
    service.stop();
    MyUser::setAccountId(-1);
    std::string text;
    // Read after the stop, so the list covers the whole case, teardown included. A case whose own
    // checks pass still fails if the service noted a problem.
    for (const auto& p : service.problems()) text += "  " + p + "\n";
    EXPECT_TRUE(service.problems().empty()) << "answers that do not fit the client:\n" << text;
}

// Account and token are set before the login, since the rest of the client reads them from there.
// For 10001 the login uses the id "10001" and the signature "sig-10001". A failed wait returns
// from this helper only, and the case's body goes on unless it checks for it.
void ChatFixture::signIn(int account, const std::string& token) {
    MyUser::setAccountId(account);
    UserProfile::getInstance()->setAccountLoginToken(token);
    ImSystem::ImLogin(1400000000, "36862", std::to_string(account), "sig-" + std::to_string(account));
    ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
    // The demo accounts share a history: the read-back after the sign-in
    // brings it whole, then the conversations are read.
    ASSERT_TRUE(pumpUntil([] { return linkQuiet() && !ChatStore::get().partners.empty(); }));
    // The notices of what was filed are posted: they go out in the next turn.
    pump.frames(1);
}

// A snapshot of this moment: it does not see work already posted for the next turn, which is why
// waitUntilQuiet looks twice.
bool ChatFixture::linkQuiet() {
    return !ImMissedMessages::reading() && ImSystem::waitingArrivals() == 0 && !ImSystem::readingConversations();
}

bool ChatFixture::waitUntilQuiet() {
    // The condition itself pumps a frame, so a single check can move the client on. If that frame
    // starts new work, the second look fails and the waiting continues.
    return pumpUntil([this] {
        if (!linkQuiet()) return false;
        pump.frames(1);
        return linkQuiet();
    });
}

void ChatFixture::quitKeepingTheDatabase() {
    ImSystem::TIMUninit();
    // What the store holds is kept while the database is still open. The owner is then set to 0
    // before the clear, so that emptying the memory writes nothing, unlike in TearDown, where the
    // clear is meant to reach the file.
    ChatStore::get().keepHeld();
    DBUtils::close();
    ChatStore::get().historyOwner = 0;
    ChatStore::get().clear();
    ImSystem::resetForTesting();
}

std::string ChatFixture::databaseFile() {
    return cocos2d::FileUtils::getInstance()->getWritablePath() + DBUtils::FileName;
}

std::vector<std::string> ChatFixture::fileColumn(const std::string& sql, std::chrono::milliseconds writerWait) {
    std::vector<std::string> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(databaseFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, static_cast<int>(writerWait.count()));
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            // The loop ends on any result but a row, so a finished read, a busy database and an
            // error look alike, and rows read before an error are still returned. The text is
            // copied at once because SQLite's pointer is valid only until the next step.
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                values.emplace_back(text ? text : "");
            }
        }
        // Finalizing comes before closing, since sqlite3_close refuses a connection with open
        // statements. Both calls accept null, and the close stands outside the branch because a
        // failed open can still leave a handle to release.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return values;
}

void ImLinkFixture::SetUp() {
    ChatFixture::SetUp();
    MyUser::setImUserSig("sig-10001");
    // Set after the base SetUp, which resets ImSystem. The clock stands at 1000 until the case
    // changes linkNow, so moving it to 1010 makes ten seconds pass for the link's time-outs
    // without any real waiting.
    ImSystem::setLinkClockForTesting([this] { return linkNow.load(); });
}

ImTestServer& ImLinkFixture::im() { return service.im(); }

void ChatFixture::connectPeer(int account) {
    ASSERT_EQ(peer.init("127.0.0.1", service.imPort(), {ImTestServer::caFile()}), 0);
    // Registered before the login, so messages delivered straight after it are not missed. The
    // lock guards the list against a callback on another thread. Only a message's first element is
    // kept, and one without elements is skipped.
    peer.setMessageCallback([this](const std::vector<tim::Message>& messages) {
        std::lock_guard<std::mutex> lock(peerMutex);
        for (const tim::Message& m : messages) {
            if (!m.elems.empty()) peerTexts.push_back(m.elems[0].text);
        }
    });
    peer.login(std::to_string(account), "sig-peer",
               [this](int code, const std::string&) { peerSignedIn = code == 0 ? 1 : -1; });
    // 0 means no answer yet, 1 signed in and -1 refused. Waiting for anything but 0 makes a
    // refusal fail at once on the next line instead of using up the timeout.
    ASSERT_TRUE(pumpUntil([this] { return peerSignedIn != 0; }));
    ASSERT_EQ(peerSignedIn, 1);
}

void ChatFixture::peerSends(int from, int to, const std::string& body) {
    ptc::chat_message_entity record;
    record.set_from(from);
    record.set_to(to);
    record.set_text(body);
    record.set_type("Text");
    // No result callback is passed, so returning does not mean the text was delivered. The case
    // waits for it to arrive, and connectPeer must have succeeded first.
    peer.sendText(std::to_string(to), record.toJsonString(), nullptr);
}

void ChatFixture::cutMessaging() { chat_test::cutMessaging(service, pump); }

void ChatFixture::messagingBack() { chat_test::messagingBack(service, pump); }

int ChatFixture::peerGot(const std::string& body) {
    int count = 0;
    for (const std::string& json : peerReceived()) {
        ptc::chat_message_entity record;
        if (record.parse(json) && record.text() == body) ++count;
    }
    return count;
}

int ChatFixture::serverHolds(const std::string& body) { return chat_test::serverHolds(service, body); }

std::vector<std::string> ChatFixture::peerReceived() {
    // Returns a copy made under the lock, so callers such as peerGot can parse it while further
    // messages come in.
    std::lock_guard<std::mutex> lock(peerMutex);
    return peerTexts;
}

ptc::userinfo ChatFixture::serviceUser(int account) {
    return service.withState([account](Json::Value& state) {
        ptc::userinfo record;
        for (const auto& entry : state["accounts"]["accounts"]) {
            // An entry without an id reads as -1 and so matches no real account. If no entry
            // matches, the caller gets a default record, not a failure.
            if (entry["user"].get("id", -1).asInt() == account) record.decode(entry["user"]);
        }
        return record;
    });
}

void ChatFixture::cacheUser(const ptc::userinfo& record) {
    ChatMessageDialog::cacheUserInfo(record);
    const std::string written = record.toJsonString();
    const int id = record.id();
    // The write ends later than the call, so the record is read back until its JSON equals what
    // was stored. Comparing the whole text also keeps an older record of the same id from passing
    // as the new one.
    ASSERT_TRUE(pumpUntil([&] { return ChatMessageDialog::loadCachedUserInfo(id).toJsonString() == written; }));
}

ChatMessageDialog* ChatFixture::showDialog(ChatMessageDialog* dialog) {
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return nullptr;
    dialog->show();
    pump.frames(1);
    return dialog;
}

std::vector<ChatMessageListDialogItem*> ChatFixture::rows(ChatMessageDialog* dialog) { return messageRows(dialog); }

int ChatFixture::dateRowCount(ChatMessageDialog* dialog) {
    int count = 0;
    for (cocos2d::ui::Widget* item : dialog->getMessageList()->getItems()) {
        if (!dynamic_cast<ChatMessageListDialogItem*>(item)) ++count;
    }
    return count;
}

std::string ChatFixture::toastText() {
    std::vector<Toast*> toasts = descendantsOf<Toast>(cocos2d::Director::getInstance()->getRunningScene());
    // The last toast in depth-first order is taken as the newest. Toasts still in the queue are
    // not looked at here.
    return toasts.empty() ? std::string() : webapi_test::textOf(toasts.back());
}

// The namespace qualifier matters: without it the name would find this member, which would call
// itself without end. The other forwarding members need it too, as a member hides the free
// function of its name.
bool ChatFixture::toastShownOrQueued(const std::string& text) { return chat_test::toastShownOrQueued(text); }

ptc::userinfo ChatFixture::user(int id, const std::string& nickname, const std::string& avatar) {
    ptc::userinfo record;
    record.set_id(id);
    if (!nickname.empty()) record.set_nickname(nickname);
    if (!avatar.empty()) record.set_avatar(avatar);
    return record;
}

ptc::chat_message_entity ChatFixture::text(int from, int to, const std::string& body, int64_t time) {
    ptc::chat_message_entity record;
    record.set_from(from);
    record.set_to(to);
    record.set_text(body);
    record.set_type("Text");
    record.set_timestamp(time);
    // Own or received is decided by the account set at the time of the call, so the same ids give
    // the opposite answer after signing in as the friend. Status 0 keeps the line from counting as
    // failed.
    record.set_isSelf(from == MyUser::getAccountId() ? 1 : 0);
    record.set_send_status(0);
    return record;
}

std::vector<ptc::chat_message_entity> ChatFixture::friendHeld() {
    std::vector<ptc::chat_message_entity> messages = ChatStore::get().partnerMessages[kFriend];
    // A stable sort, so messages sharing a second stay in the store's order; a plain sort could
    // swap them from one run to the next.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const auto& a, const auto& b) { return a.timestamp() < b.timestamp(); });
    return messages;
}

std::vector<std::string> ChatFixture::friendHeldTexts() {
    std::vector<std::string> texts;
    for (const auto& message : friendHeld()) texts.push_back(message.text());
    return texts;
}

std::vector<std::string> ChatFixture::keepEarlierRun(int count) {
    std::vector<ptc::chat_message_entity> kept = friendHeld();
    std::vector<std::string> texts;
    for (const auto& line : kept) texts.push_back(line.text());
    // Starting 100000 seconds back keeps the new lines in the past. Five lines advance 240
    // seconds, so a count of up to about 2000 stays clear of the present.
    int64_t second = static_cast<int64_t>(std::time(nullptr)) - 100000;
    for (int i = 0; i < count; ++i) {
        if (i % 5 != 4) second += 60;
        const bool own = i % 3 == 0;
        ptc::chat_message_entity message =
            own ? text(kDemoPlayer, kFriend, "", second) : text(kFriend, kDemoPlayer, "", second);
        message.set_text("记录" + std::to_string(i));
        // The conversation is named after the friend in both directions, because on an own line
        // the sender is the player.
        message.set_conversation(std::to_string(kFriend));
        kept.push_back(message);
        texts.push_back(message.text());
    }
    ChatHistory::keep(kDemoPlayer, kFriend, kept);
    return texts;
}

std::vector<ChatMessageListDialogItem*> ChatFixture::rowsOf(ChatMessageDialog* dialog, const std::string& body) {
    return messageRowsOf(dialog, body);
}

std::vector<ptc::chat_message_entity> ChatFixture::heldOf(const std::string& body) {
    std::vector<ptc::chat_message_entity> found;
    for (const ptc::chat_message_entity& message : ChatStore::get().partnerMessages[kFriend]) {
        if (message.text() == body) found.push_back(message);
    }
    return found;
}

ChatMessageListDialogItem* ChatFixture::shownRow(ChatMessageDialog* dialog, const std::string& body) {
    return chat_test::shownRow(pump, dialog, body);
}

ChatMessageListDialogItem* ChatFixture::failedRow(ChatMessageDialog* dialog, const std::string& body) {
    return chat_test::failedRow(pump, dialog, body);
}

void ChatFixture::tapFailMark(ChatMessageListDialogItem* row) { chat_test::tapFailMark(pump, row); }

bool ChatFixture::failedLine(const ptc::chat_message_entity& message) { return ownFailedLine(message); }

std::vector<std::string> ChatFixture::shownTexts(ChatMessageDialog* dialog) {
    std::vector<std::string> texts;
    for (ChatMessageListDialogItem* row : rows(dialog)) texts.push_back(row->getMessage().text());
    return texts;
}

bool ChatFixture::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return pump.runUntil(done, timeout);
}

void ChatFixture::press(KeyCode key) {
    cocos2d::InputInjector::getInstance()->keyPressed(key);
    pump.frames(1);
}

void ChatFixture::release(KeyCode key) {
    cocos2d::InputInjector::getInstance()->keyReleased(key);
    pump.frames(1);
}

// Each half pumps its own frame, so the client sees the key down for a frame before it comes up.
void ChatFixture::stroke(KeyCode key) {
    press(key);
    release(key);
}

void ChatFixture::wheel(cocos2d::Node* over, float notches) {
    const cocos2d::Size size = over->getContentSize();
    // The wheel acts at a point, so the middle of the node must be on screen and not under
    // something else. The 0 is the horizontal part.
    cocos2d::InputInjector::getInstance()->mouseScrolled(
        over->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2)), 0, notches);
    pump.frames(1);
}

void ChatFixture::type(const std::string& body) {
    cocos2d::ui::TextField::dispatchInsertText(body);
    pump.frames(1);
}

}  // namespace chat_test
