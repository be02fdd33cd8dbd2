/*
 * Runs a chain of pre-start items on the pumped director and records what its setter hears.
 * makeChain builds the parameter object and the list, runToEnd and runUntil start the list and
 * pump frames, and the pumping stops once the log or the caller's condition says so. The setter
 * and the test may be on different threads, so the log is read and written under its mutex. The
 * fixture holds its own reference to the parameter object until the next makeChain or TearDown.
 */
#include "GameStartTestSupport.h"

#include "2d/CCScene.h"
#include "base/CCInputInjector.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

#include "start/GameStartResults.h"
#include "start/PrecedeItemSupport.h"
#include "ui/DialogWaiting.h"

namespace lobby_test {

void ChainLog::add(const std::string& key, void* data) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the presence of data is kept, not the pointer, so an entry stays valid however long the
    // data lives.
    entries_.push_back({key, data != nullptr, std::this_thread::get_id()});
}

std::vector<ChainLog::Entry> ChainLog::entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

std::vector<std::string> ChainLog::keys() const {
    std::vector<std::string> keys;
    // entries() hands over a copy and has let go of the lock by now. Taking mutex_ here as well
    // would deadlock, since std::mutex is not recursive.
    for (const Entry& entry : entries()) keys.push_back(entry.key);
    return keys;
}

bool ChainLog::ended() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The end key must be the newest entry: a key logged after it makes this false again.
    return !entries_.empty() && entries_.back().key == precede::kEnd;
}

void ChainLog::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

void GameStartFixture::SetUp() {
    LobbyFixture::SetUp();
    if (HasFatalFailure()) return;
    connect();
    // Lobby silences end within the suite's patience.
    precede::setLobbyWaitLimit(std::chrono::milliseconds(600));
}

void GameStartFixture::TearDown() {
    if (param) param->release();
    param = nullptr;
    // Lifts SetUp's 600 ms limit, which would otherwise stay in force for later cases of the same
    // process.
    precede::setLobbyWaitLimit(std::chrono::milliseconds(10000));
    LobbyFixture::TearDown();
}

// A second call gives up the first chain's record. It leaves the log alone, so a test clears the
// log between two chains, or ended() still sees the first one's end key.
PrecedeList* GameStartFixture::makeChain(std::initializer_list<PrecedeListItem*> items, Getter getter, Setter extra) {
    if (param) param->release();
    param = PrecedeParamHelper<GameSceneParam>::create(
        std::move(getter), [this, extra](GameSceneParam* value, std::string key, void* data) {
            // Logged before the hook and the store run, so both find the key already in the log.
            log.add(key, data);
            if (extra) extra(value, key, data);
            storeGameStartResult(value, key, data);
        });
    // The test reads the record after the chain has let it go.
    param->retain();
    PrecedeList* list = PrecedeList::create(param);
    for (PrecedeListItem* item : items) list->add(item);
    return list;
}

bool GameStartFixture::runToEnd(PrecedeList* list) {
    list->start(PrecedeList::kWithWaitingDialog);
    return pumpUntilEnded();
}

bool GameStartFixture::runUntil(PrecedeList* list, const std::function<bool()>& condition) {
    list->start(PrecedeList::kWithWaitingDialog);
    return pumpUntil(condition);
}

DialogWaiting* GameStartFixture::waitingDialog() const {
    const auto found = shown<DialogWaiting>();
    return found.empty() ? nullptr : found.front();
}

void GameStartFixture::tap(cocos2d::Node* widget) {
    ASSERT_NE(widget, nullptr);
    const cocos2d::Size size = widget->getContentSize();
    // The middle is taken in the widget's own space and then converted: a 200 by 80 button is
    // touched at its (100, 40), wherever its parents stand.
    cocos2d::InputInjector::getInstance()->tap(widget->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2)));
    pump.frames(1);
}

cocos2d::Node* GameStartFixture::findButton(cocos2d::Node* root, const std::string& title) {
    if (auto* button = dynamic_cast<cocos2d::ui::Button*>(root)) {
        if (button->getTitleText() == title) return button;
    }
    for (cocos2d::Node* child : root->getChildren()) {
        if (cocos2d::Node* found = findButton(child, title)) return found;
    }
    return nullptr;
}

bool GameStartFixture::hasText(cocos2d::Node* root, const std::string& text) {
    if (auto* label = dynamic_cast<cocos2d::ui::Text*>(root)) {
        if (label->getString() == text) return true;
    }
    for (cocos2d::Node* child : root->getChildren()) {
        if (hasText(child, text)) return true;
    }
    return false;
}

Tarnix::ResultMessage connectOnce(const Tarnix::GsConnect::Description& desc) {
    // Declared before the connection and so destroyed after it: the receiver given to Start
    // outlives the connection.
    class Quiet : public Tarnix::I_GsNotify {
    public:
        void notify(int, void*) override {}
    } quiet;
    Tarnix::GsConnect connection;
    const Tarnix::ResultMessage result = connection.Start(desc, &quiet, 5000);
    connection.Stop(true);
    return result;
}

PrecedeParamHelper<GameSceneParam>::Getter answer(const std::string& key, cocos2d::Value value) {
    return [key, value](GameSceneParam*, std::string asked) { return asked == key ? value : cocos2d::Value(); };
}

}  // namespace lobby_test
