// The pre-start chain with items of the test's own: the order of the keys,
// the threads the items run and report on, when the items are let go, and
// what a failure, a second report or an empty chain do.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "2d/CCScene.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/UiThread.h"
#include "lobby/PrecedeParam.h"
#include "start/PrecedeList.h"
#include "start/PrecedeListItem.h"
#include "ui/DialogWaiting.h"
#include "ui/ZervaScene.h"

namespace {

using namespace std::chrono_literals;

bool isUiThread() { return cocos2d::Director::getInstance()->getScheduler()->isCocosThread(); }

// What happened, in order; any thread.
class Trace {
public:
    void add(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
    }
    std::vector<std::string> events() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
    bool has(const std::string& event) const {
        const auto all = events();
        return std::find(all.begin(), all.end(), event) != all.end();
    }
    // Position of the event, -1 when it did not happen.
    int at(const std::string& event) const {
        const auto all = events();
        const auto found = std::find(all.begin(), all.end(), event);
        return found == all.end() ? -1 : static_cast<int>(found - all.begin());
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

// A gate an item's Do waits at until the test opens it.
class Gate {
public:
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        opened_ = true;
        changed_.notify_all();
    }
    void pass() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, 10s, [&] { return opened_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool opened_ = false;
};

// The parameter object of the mechanics tests: logs every set with the
// reported number, and its own end.
class RecordingParam : public PrecedeParam {
public:
    static RecordingParam* create(Trace* trace) {
        auto* param = new (std::nothrow) RecordingParam(trace);
        param->autorelease();
        return param;
    }
    cocos2d::Value get(std::string key) override { return cocos2d::Value(key + " input"); }
    void set(std::string key, void* data) override {
        trace_->add("set " + key + (data ? " " + std::to_string(*static_cast<int*>(data)) : std::string()) +
                    (isUiThread() ? " (UI)" : ""));
    }
    ~RecordingParam() override { trace_->add("param freed"); }

private:
    explicit RecordingParam(Trace* trace) : trace_(trace) {}
    Trace* trace_;
};

enum class How {
    Now,             // reports success at once in Do
    Fail,            // reports failure at once
    FromUiThread,    // posts its success to the UI thread
    HeldAfterReport, // reports from the UI thread, then Do waits at the gate
    Twice,           // reports success twice through the chain's callback
};

class TestItem : public PrecedeListItem {
public:
    static TestItem* create(std::string name, How how, Trace* trace, Gate* gate = nullptr) {
        auto* item = new (std::nothrow) TestItem(std::move(name), how, trace, gate);
        item->autorelease();
        return item;
    }
    ~TestItem() override {
        trace_->add(name_ + " freed" + (isUiThread() ? " (UI)" : " (off UI)") +
                    (doReturned_ || !ran_ ? "" : " before its Do returned"));
    }
    const char* getName() const override { return name_.c_str(); }

    void Do(PrecedeParam* param) override {
        ran_ = true;
        trace_->add(name_ + " Do" + (isUiThread() ? " (UI)" : "") + " " + param->get(name_).asString());
        int value = static_cast<int>(name_.size());  // lives on this stack only
        switch (how_) {
        case How::Now:
            report(true, &value);
            break;
        case How::Fail:
            report(false, &value);
            break;
        case How::FromUiThread:
            ui_thread::post([done = reporter(), value]() mutable { done(true, &value); });
            break;
        case How::HeldAfterReport:
            ui_thread::post([done = reporter(), value]() mutable { done(true, &value); });
            gate_->pass();
            break;
        case How::Twice:
            callback(true, name_, &value);
            callback(true, name_, &value);
            break;
        }
        doReturned_ = true;
        trace_->add(name_ + " returned");
    }

private:
    TestItem(std::string name, How how, Trace* trace, Gate* gate)
        : name_(std::move(name)), how_(how), trace_(trace), gate_(gate) {}

    std::string name_;
    How how_;
    Trace* trace_;
    Gate* gate_;
    std::atomic<bool> ran_{false};
    std::atomic<bool> doReturned_{false};
};

class PrecedeListRun : public ::testing::Test, protected webapi_test::WebApiSession {
protected:
    void SetUp() override {
        setUp(webapi_test::ProfileKeys::Blank);
        runPage(ZervaScene::create());
    }
    void TearDown() override {
        leavePage();
        tearDown();
    }

    PrecedeList* chain(std::initializer_list<std::pair<const char*, How>> items, Gate* gate = nullptr) {
        PrecedeList* list = PrecedeList::create(RecordingParam::create(&trace));
        for (const auto& [name, how] : items) list->add(TestItem::create(name, how, &trace, gate));
        return list;
    }
    bool waiting() const {
        for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
            if (dynamic_cast<DialogWaiting*>(child)) return true;
        }
        return false;
    }
    // Until the chain, its items and its waiting dialog are all gone.
    bool pumpUntilGone() { return pumpUntil([&] { return trace.has("param freed") && !waiting(); }); }

    Trace trace;
};

TEST_F(PrecedeListRun, ASuccessfulChainSetsStartEachKeyInOrderThenEnd) {
    PrecedeList* list = chain({{"first", How::Now}, {"second", How::FromUiThread}, {"third", How::Now}});
    list->start(PrecedeList::kWithWaitingDialog);
    pump.frames(1);
    EXPECT_TRUE(waiting()) << "the waiting dialog covers the screen while the chain runs";
    ASSERT_TRUE(pumpUntilGone());

    std::vector<std::string> sets;
    for (const std::string& event : trace.events()) {
        if (event.rfind("set ", 0) == 0) sets.push_back(event);
    }
    // Each key with the data of its report: the number lived on the item's stack.
    EXPECT_EQ(sets, (std::vector<std::string>{"set PRECEDELIST_START", "set first 5", "set second 6 (UI)",
                                              "set third 5", "set PRECEDELIST_END"}));
    for (const char* item : {"first", "second", "third"}) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(trace.has(std::string(item) + " Do " + item + " input")) << "Do runs off the UI thread";
        EXPECT_TRUE(trace.has(std::string(item) + " freed (UI)"));
    }
}

TEST_F(PrecedeListRun, TheSecondOfFourFailingStopsThereAndEveryItemGoesOnTheUiThread) {
    PrecedeList* list =
        chain({{"one", How::Now}, {"two", How::Fail}, {"three", How::Now}, {"four", How::Now}});
    list->start(PrecedeList::kWithWaitingDialog);
    ASSERT_TRUE(pumpUntilGone());

    const auto events = trace.events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "set PRECEDELIST_END"), 1);
    EXPECT_TRUE(trace.has("set one 3"));
    EXPECT_FALSE(trace.has("set two 3")) << "a failure is not set";
    EXPECT_TRUE(trace.has("two Do two input"));
    for (const char* never : {"three", "four"}) {
        EXPECT_FALSE(trace.has(std::string(never) + " Do " + never + " input")) << never;
    }
    for (const char* item : {"one", "two", "three", "four"}) {
        EXPECT_TRUE(trace.has(std::string(item) + " freed (UI)")) << item;
    }
    // The end comes after the failing item's report, the list after its items.
    EXPECT_LT(trace.at("two returned"), trace.at("set PRECEDELIST_END"));
    EXPECT_LT(trace.at("four freed (UI)"), trace.at("param freed"));
}

TEST_F(PrecedeListRun, AnItemIsLetGoOnlyAfterItsDoReturnedAndTheNextRunsThen) {
    Gate gate;
    PrecedeList* list = chain({{"held", How::HeldAfterReport}, {"next", How::Now}}, &gate);
    list->start(PrecedeList::kWithWaitingDialog);
    ASSERT_TRUE(pumpUntil([&] { return trace.has("set held 4 (UI)"); }));
    // Reported, but its Do is still running: it stays, and the next waits.
    pump.frames(5);
    EXPECT_FALSE(trace.has("held freed (UI)"));
    EXPECT_EQ(trace.at("next Do next input"), -1);

    gate.open();
    ASSERT_TRUE(pumpUntilGone());
    EXPECT_LT(trace.at("held returned"), trace.at("held freed (UI)"));
    EXPECT_LT(trace.at("held returned"), trace.at("next Do next input"));
    for (const std::string& event : trace.events()) {
        EXPECT_EQ(event.find("before its Do returned"), std::string::npos) << event;
    }
}

TEST_F(PrecedeListRun, AReportFromTheUiThreadRunsTheNextDoOffIt) {
    PrecedeList* list = chain({{"button", How::FromUiThread}, {"after", How::Now}});
    list->start(PrecedeList::kWithWaitingDialog);
    ASSERT_TRUE(pumpUntilGone());
    EXPECT_TRUE(trace.has("set button 6 (UI)"));
    EXPECT_TRUE(trace.has("after Do after input")) << "not \"after Do (UI)\"";
    EXPECT_TRUE(trace.has("set after 5"));
}

TEST_F(PrecedeListRun, ASecondReportIsLoggedAndNotHeard) {
    webapi_test::LogCapture capture;
    PrecedeList* list = chain({{"twice", How::Twice}, {"then", How::Now}});
    list->start(PrecedeList::kWithWaitingDialog);
    ASSERT_TRUE(pumpUntilGone());
    const auto events = trace.events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "set twice 5"), 1);
    EXPECT_TRUE(trace.has("set then 4")) << "the chain goes on after the first report";
    bool logged = false;
    for (const std::string& line : capture.lines()) logged = logged || line.find("twice reported again") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(PrecedeListRun, AnEmptyChainSetsStartThenEndAndGoes) {
    PrecedeList* list = chain({});
    list->start(PrecedeList::kWithWaitingDialog);
    ASSERT_TRUE(pumpUntilGone());
    EXPECT_EQ(trace.events(),
              (std::vector<std::string>{"set PRECEDELIST_START", "set PRECEDELIST_END", "param freed"}));
}

TEST_F(PrecedeListRun, WithoutItsWaitingDialogItRunsOnTheCallingWorkerAndNeverOnTheUiThread) {
    PrecedeList* refused = chain({{"refused", How::Now}});
    refused->start(PrecedeList::kOnThisThread);
    pump.frames(2);
    EXPECT_FALSE(trace.has("set PRECEDELIST_START")) << "the UI thread would wait for itself";
    ASSERT_TRUE(pumpUntil([&] { return trace.has("refused freed (UI)") && trace.has("param freed"); }))
        << "a list that never ran still lets its items go";

    Trace onWorker;
    PrecedeList* list = PrecedeList::create(RecordingParam::create(&onWorker));
    list->add(TestItem::create("worker", How::FromUiThread, &onWorker));
    list->retain();
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        list->start(PrecedeList::kOnThisThread);
        returned = true;
    });
    // The start blocks the worker until the report, which needs the UI thread.
    ASSERT_TRUE(pumpUntil([&] { return returned.load(); }));
    worker.join();
    list->release();
    EXPECT_FALSE(waiting());
    EXPECT_TRUE(onWorker.has("set worker 6 (UI)"));
    EXPECT_TRUE(onWorker.has("set PRECEDELIST_END"));
    ASSERT_TRUE(pumpUntil([&] { return onWorker.has("param freed"); }));
}

TEST_F(PrecedeListRun, AHelperWithoutGetterOrSetterAnswersNullAndIgnoresSets) {
    int sets = 0;
    auto* bare = PrecedeParamHelper<int>::create(nullptr, nullptr);
    EXPECT_TRUE(bare->get("anything").isNull());
    bare->set("anything", &sets);
    EXPECT_EQ(bare->getValue(), 0);

    auto* full = PrecedeParamHelper<int>::create(
        [](int* value, std::string key) { return cocos2d::Value(*value + static_cast<int>(key.size())); },
        [&](int* value, std::string, void* data) {
            *value = *static_cast<int*>(data);
            ++sets;
        });
    int seven = 7;
    full->set("key", &seven);
    EXPECT_EQ(full->get("key").asInt(), 10);
    EXPECT_EQ(sets, 1);
}

}  // namespace
