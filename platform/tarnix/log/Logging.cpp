/*
 * Formats glog messages and passes them to one replaceable writer. The static methods act on a
 * single shared instance, whose mutex guards both the writer and the started flag.
 */
#include "tarnix/log/Logging.h"

namespace Tarnix {

Logging* Logging::GetGlobalHandle() {
    static Logging* handle = new Logging(); // lives as long as glog may call it
    return handle;
}

void Logging::Start() {
    Logging* self = GetGlobalHandle();
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->started_ = true;
}

void Logging::Close() {
    Logging* self = GetGlobalHandle();
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->started_ = false;
}

bool Logging::IsStarted() {
    Logging* self = GetGlobalHandle();
    std::lock_guard<std::mutex> lock(self->mutex_);
    return self->started_;
}

void Logging::SetWriter(Writer writer) {
    Logging* self = GetGlobalHandle();
    std::lock_guard<std::mutex> lock(self->mutex_);
    // send holds the same mutex while it writes, so the old writer is no longer running once this
    // returns.
    self->writer_ = std::move(writer);
}

void Logging::send(google::LogSeverity severity, const char* /*fullFilename*/, const char* baseFilename, int line,
                   const google::LogMessageTime& time, const char* message, size_t messageLength) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Warnings and errors pass even before Start and after Close; only lower severities need the
    // started flag.
    if (!writer_ || (!started_ && severity < google::GLOG_WARNING)) {
        return;
    }
    // Runs under the mutex, so the writer must not call back into this class.
    writer_(severity, ToString(severity, baseFilename, line, time, message, messageLength));
}

} // namespace Tarnix
