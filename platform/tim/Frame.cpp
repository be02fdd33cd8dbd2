/*
 * Sends and receives JSON objects as frames with a four-byte big-endian length in front.
 * encodeFrame builds the bytes, sendAll pushes them into a socket, and next takes one frame at a
 * time from the reader's buffer.
 */
#include "tim/Frame.h"

#include <json/reader.h>
#include <json/writer.h>

#include <sys/socket.h>

#include <memory>

namespace tim {

std::string encodeFrame(const Json::Value& object) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    const std::string body = Json::writeString(builder, object);
    // Counts the body alone: {"a":1} gives 00 00 00 07 and 11 bytes in all.
    const uint32_t size = static_cast<uint32_t>(body.size());
    std::string frame;
    frame.reserve(4 + body.size());
    frame.push_back(static_cast<char>((size >> 24) & 0xff));
    frame.push_back(static_cast<char>((size >> 16) & 0xff));
    frame.push_back(static_cast<char>((size >> 8) & 0xff));
    frame.push_back(static_cast<char>(size & 0xff));
    return frame + body;
}

FrameReader::Result FrameReader::next(Json::Value& out) {
    if (buffer_.size() < 4) {
        return Result::NeedMore;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data());
    const uint32_t size = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    // Nothing is removed here, so the same header is met again if next is called after this.
    if (size > kMaxFrameSize) {
        return Result::Bad;
    }
    if (buffer_.size() < 4 + size) {
        return Result::NeedMore;
    }
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = static_cast<int>(kMaxFrameDepth);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    const char* begin = buffer_.data() + 4;
    bool ok = false;
    try {
        // Valid JSON that is no object, such as [1], is Bad too. `out` may have been written by
        // then, so use it only on Frame.
        ok = reader->parse(begin, begin + size, &out, &errors) && out.isObject();
    } catch (const std::exception&) {
        // The library reports nesting beyond the limit by throwing.
        ok = false;
    }
    // Runs after a failed parse as well; `begin` points into the buffer, so erasing must wait
    // until parsing is over.
    buffer_.erase(0, 4 + size);
    return ok ? Result::Frame : Result::Bad;
}

bool sendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // The socket may take less than offered: if 600 of 1000 bytes go, the next round starts at
        // 600. MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace tim
