// The chat on a pumped director against the local Zerva service (web API,
// IM server, the demo accounts 10001 and 10002 with their chat history):
// sprite sheet, string table, focus navigation in key mode, a database of
// the case's own.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "LocalService.h"
#include "2d/CCClippingNode.h"
#include "2d/CCLabel.h"
#include "2d/CCNode.h"
#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "api/records/account.h"
#include "api/records/messages.h"
#include "base/CCEventKeyboard.h"
#include "core/NodeUtils.h"
#include "testing/FramePump.h"
#include "tim/TimClient.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"

class ChatMessageDialog;
class ImTestServer;
class ChatMessageListDialogItem;

namespace chat_test {

constexpr int kDemoPlayer = 10001;
constexpr int kFriend = 10002;
constexpr char kDemoToken[] = "demo-token-1";
constexpr char kFriendToken[] = "demo-token-2";

// What a suite on a fixture of another kind does with the chat, on its own
// local service and frame pump (the demo player's link and his conversation
// with the friend); ChatFixture's members of the same names describe them
// and run them on the fixture's.
void cutMessaging(localservice::LocalService& service, cocos2d::testing::FramePump& pump);
void messagingBack(localservice::LocalService& service, cocos2d::testing::FramePump& pump);
int serverHolds(localservice::LocalService& service, const std::string& body);
ChatMessageListDialogItem* shownRow(cocos2d::testing::FramePump& pump, ChatMessageDialog* dialog,
                                    const std::string& body);
ChatMessageListDialogItem* failedRow(cocos2d::testing::FramePump& pump, ChatMessageDialog* dialog,
                                     const std::string& body);
void tapFailMark(cocos2d::testing::FramePump& pump, ChatMessageListDialogItem* row);
// Whether a toast of the text is on screen or waits behind the one there.
bool toastShownOrQueued(const std::string& text);
// A label as a message row lays a text: 30 points, broken at the row's
// line width (autoreleased); and the lines the text takes there.
cocos2d::Label* wrappedProbe(const std::string& text);
int wrappedLines(const std::string& text);
// The shortest run of a chat sentence (CJK with its punctuation), from its
// character `from` on, that reaches its `lines`th line there: the text whose
// last line a count of lines from widths misses.
std::string textOfLines(int lines, size_t from);

class ChatFixture : public ::testing::Test {
protected:
    using KeyCode = cocos2d::EventKeyboard::KeyCode;

    ChatFixture() = default;
    // The director pumped in frames of `frameSeconds` each.
    explicit ChatFixture(float frameSeconds) : pump(frameSeconds) {}

    void SetUp() override;
    void TearDown() override;

    // The client signs in to the web API (by token) and to instant
    // messaging as the account, and waits for the first conversation read.
    void signIn(int account, const std::string& token);
    // Nothing of the messaging link is under way: no read-back, read of the
    // conversations or arrival unfinished.
    static bool linkQuiet();
    // Pumps until the link is quiet before and after a frame (what its last
    // answer handed the UI thread has run and started nothing).
    bool waitUntilQuiet();
    // The exit as the application's end runs it, then a process that starts
    // with nothing but the database.
    static void quitKeepingTheDatabase();
    // The database's file, in the case's writable path.
    static std::string databaseFile();
    // The first column of every row a statement reads of that file through
    // a read-only connection of its own, as another process reads it: what
    // the worker wrote, not what waits for it. NULL reads as ""; a file or
    // statement that does not open reads no rows. A read the client's writer
    // holds off waits up to `writerWait` (none: it ends there).
    static std::vector<std::string> fileColumn(const std::string& sql, std::chrono::milliseconds writerWait = {});
    // Another client of the IM server, signed in as the account.
    void connectPeer(int account);
    // The peer sends a text to `to` in the clients' own form.
    void peerSends(int from, int to, const std::string& text);
    std::vector<std::string> peerReceived();

    // The messaging link goes while the service's IM server refuses every
    // new one: the link waits to try again.
    void cutMessaging();
    // The IM server takes connections again: the attempt under way ends (a
    // refused one plans its pause), and the next one after the pause the
    // link planned signs in.
    void messagingBack();
    // How many texts of these words the peer received, and how many the IM
    // server holds in the demo player's conversation with the friend.
    int peerGot(const std::string& body);
    int serverHolds(const std::string& body);

    // The user record the service keeps for the account.
    ptc::userinfo serviceUser(int account);
    // Stores the record in the chat's user cache and waits until it is written.
    void cacheUser(const ptc::userinfo& user);

    ChatMessageDialog* showDialog(ChatMessageDialog* dialog);
    // The message rows of the dialog's list (date rows left out).
    static std::vector<ChatMessageListDialogItem*> rows(ChatMessageDialog* dialog);
    static int dateRowCount(ChatMessageDialog* dialog);
    // The text of the newest toast on screen, or "" when none shows.
    static std::string toastText();
    // Whether a toast of the text is on screen or waits behind the one there.
    static bool toastShownOrQueued(const std::string& text);

    static ptc::userinfo user(int id, const std::string& nickname = "", const std::string& avatar = "");
    // What the store holds of the friend's conversation (oldest first), and
    // those messages' texts.
    static std::vector<ptc::chat_message_entity> friendHeld();
    static std::vector<std::string> friendHeldTexts();
    // What an earlier run of the client kept of the conversation with the
    // friend: the service's lines as the store holds them now, then
    // `count` newer ones ("记录0", ...), every third the user's own and
    // every fifth sharing its second with the one before (kept in that
    // order). Their texts, oldest first.
    static std::vector<std::string> keepEarlierRun(int count);
    // The message rows of the dialog with these words.
    static std::vector<ChatMessageListDialogItem*> rowsOf(ChatMessageDialog* dialog, const std::string& body);
    // What the store holds of the conversation with the friend with these
    // words, in its order.
    static std::vector<ptc::chat_message_entity> heldOf(const std::string& body);
    // The one row of the words, built (it stands in view), once the list
    // has it.
    ChatMessageListDialogItem* shownRow(ChatMessageDialog* dialog, const std::string& body);
    // The row of the words, showing them failed with the red mark.
    ChatMessageListDialogItem* failedRow(ChatMessageDialog* dialog, const std::string& body);
    // A tap on the row's red mark, and a frame.
    void tapFailMark(ChatMessageListDialogItem* row);
    // An own line whose send failed (neither sending nor sent).
    static bool failedLine(const ptc::chat_message_entity& message);
    // The texts of the dialog's message rows, top to bottom.
    static std::vector<std::string> shownTexts(ChatMessageDialog* dialog);
    static ptc::chat_message_entity text(int from, int to, const std::string& body, int64_t time);

    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = cocos2d::testing::kPatience);
    void press(KeyCode key);
    void release(KeyCode key);
    void stroke(KeyCode key);
    void type(const std::string& text);
    // The mouse wheel turned over the middle of the node (negative: towards
    // the list's older end), and a frame.
    void wheel(cocos2d::Node* over, float notches);

    cocos2d::testing::FramePump pump;
    localservice::LocalService service;
    cocos2d::ZervaVirtualScene* root = nullptr;
    tim::Client peer;
    std::mutex peerMutex;
    std::vector<std::string> peerTexts;
    std::atomic<int> peerSignedIn{0};
};

// The chat's messaging link on a clock of the case's own: the client's
// time-outs count seconds of linkNow, the pauses the director's.
class ImLinkFixture : public ChatFixture {
protected:
    void SetUp() override;
    ImTestServer& im();

    std::atomic<double> linkNow{1000};
};

// The descendants of a node of one type, depth first.
template <class T>
std::vector<T*> descendantsOf(cocos2d::Node* node) {
    std::vector<T*> found;
    if (!node) return found;
    NodeUtils::forEachChild(
        node,
        [&found](cocos2d::Node* child) {
            if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        },
        true);
    return found;
}

}  // namespace chat_test
