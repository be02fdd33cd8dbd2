/*
 * Checks two filters on the way to the streaming writer: the log level that LogManager sets and
 * the streaming sink's own open or closed state. StreamingLog installs itself as the writer and
 * keeps the lines it is given, which the cases then search. Both cases work on process-wide
 * logging state.
 */
#include "core/LogManager.h"

#include "tarnix/log/Logging.h"

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// Collects what reaches the streaming library's log.
class StreamingLog {
public:
    StreamingLog() {
        // The writer holds this, so the destructor must unset it before lines_ and mutex_ go. The
        // lock allows lines to arrive from another thread while has() searches.
        Tarnix::Logging::SetWriter([this](google::LogSeverity, const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~StreamingLog() { Tarnix::Logging::SetWriter(nullptr); }
    bool has(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& line : lines_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

TEST(LogManager, SwitchDecidesWhatReachesTheLog) {
    StreamingLog streaming;
    auto* log = LogManager::getInstance();
    log->init("ZervaClient");
    // Level 1 is WARNING in glog, so INFO lines are dropped until start().
    EXPECT_EQ(FLAGS_minloglevel, 1); // init leaves the log closed
    log->start();
    EXPECT_TRUE(Tarnix::Logging::IsStarted());
    LOG(INFO) << "line while open";
    EXPECT_TRUE(streaming.has("line while open"));

    log->close();
    EXPECT_FALSE(Tarnix::Logging::IsStarted());
    LOG(INFO) << "info while closed";
    LOG(WARNING) << "warning while closed";
    EXPECT_FALSE(streaming.has("info while closed"));
    EXPECT_TRUE(streaming.has("warning while closed"));

    LogManager::destroyInstance();
    // Even a warning, which passed while merely closed, no longer arrives once the manager is
    // destroyed.
    LOG(WARNING) << "after the end";
    EXPECT_FALSE(streaming.has("after the end"));
}

TEST(LogManager, StreamingSinkKeepsOnlyWarningsWhileClosed) {
    StreamingLog streaming;
    auto* sink = Tarnix::Logging::GetGlobalHandle();
    Tarnix::Logging::Close();
    const google::LogMessageTime time;
    // Calls the sink directly, past glog's level check, so only the sink's own filter decides. The
    // last argument is the text length, 5 for "quiet".
    sink->send(google::GLOG_INFO, "f.cpp", "f.cpp", 1, time, "quiet", 5);
    sink->send(google::GLOG_ERROR, "f.cpp", "f.cpp", 2, time, "loud", 4);
    Tarnix::Logging::Start();
    sink->send(google::GLOG_INFO, "f.cpp", "f.cpp", 3, time, "chatty", 6);
    EXPECT_FALSE(streaming.has("quiet"));
    EXPECT_TRUE(streaming.has("loud"));
    EXPECT_TRUE(streaming.has("chatty"));
}

} // namespace
