#pragma once

#include <glog/logging.h>

#include <functional>
#include <mutex>
#include <string>

namespace Tarnix {

// The streaming library's logging object. It shares the process's log: the
// program registers GetGlobalHandle() as a sink, so every line the process
// logs also reaches the streaming library's own log writer.
class Logging : public google::LogSink {
public:
    static Logging* GetGlobalHandle();

    // Start: the streaming library's log takes every line. Close: only
    // warnings and errors.
    static void Start();
    static void Close();
    static bool IsStarted();

    // Where the streaming library's log goes; nothing by default.
    using Writer = std::function<void(google::LogSeverity severity, const std::string& line)>;
    static void SetWriter(Writer writer);

    void send(google::LogSeverity severity, const char* fullFilename, const char* baseFilename, int line,
              const google::LogMessageTime& time, const char* message, size_t messageLength) override;

private:
    Logging() = default;

    std::mutex mutex_;
    Writer writer_;
    bool started_ = false;
};

} // namespace Tarnix
