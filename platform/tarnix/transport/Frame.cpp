/*
 * Packs payloads behind a six-byte big-endian header and cuts a byte stream back into frames. The
 * encoding functions share one header writer, so they agree on the layout. On the reading side,
 * feed appends raw bytes to one buffer and walks it by an offset, while recycle keeps used payload
 * strings as spares for later frames. The cycle is therefore feed, handle the frames, recycle.
 */
#include "tarnix/transport/Frame.h"

namespace Tarnix {
namespace transport {

namespace {
// The length covers the two type bytes too: type 5 with a 300-byte payload has length 302 and
// gives 00 00 01 2e 00 05.
void writeHeader(char* at, std::uint16_t type, std::size_t payloadSize) {
    const std::uint32_t length = static_cast<std::uint32_t>(payloadSize + 2);
    at[0] = static_cast<char>((length >> 24) & 0xff);
    at[1] = static_cast<char>((length >> 16) & 0xff);
    at[2] = static_cast<char>((length >> 8) & 0xff);
    at[3] = static_cast<char>(length & 0xff);
    at[4] = static_cast<char>((type >> 8) & 0xff);
    at[5] = static_cast<char>(type & 0xff);
}
} // namespace

std::string encodeFrame(std::uint16_t type, const std::string& payload) {
    std::string out;
    out.reserve(kFrameHeaderSize + payload.size());
    appendFrameHeader(out, type, payload.size());
    out.append(payload);
    return out;
}

void appendFrameHeader(std::string& out, std::uint16_t type, std::size_t payloadSize) {
    char header[kFrameHeaderSize];
    writeHeader(header, type, payloadSize);
    out.append(header, kFrameHeaderSize);
}

void setFrameHeader(std::string& frame, std::uint16_t type) {
    if (frame.size() < kFrameHeaderSize) return;
    writeHeader(&frame[0], type, frame.size() - kFrameHeaderSize);
}

bool FrameDecoder::feed(const char* data, std::size_t size, std::vector<Frame>& out) {
    if (failed_) return false;
    buffer_.append(data, size);
    for (;;) {
        const std::size_t available = buffer_.size() - consumed_;
        if (available < 4) break;
        const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data() + consumed_);
        const std::uint32_t length = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
                                     (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
        if (length < 2) {
            failed_ = true;
            error_ = "malformed frame: length " + std::to_string(length);
            return false;
        }
        // Judged from the length alone, so an oversized frame is refused without waiting for its
        // body. The check above keeps length - 2 from wrapping. Frames completed earlier in the
        // same call stay in `out`.
        if (length - 2 > maxPayload_) {
            failed_ = true;
            error_ = "oversized frame: " + std::to_string(length - 2) + " bytes";
            return false;
        }
        if (available < 4 + std::size_t(length)) break;
        Frame& frame = out.emplace_back();
        frame.type = static_cast<std::uint16_t>((std::uint16_t(p[4]) << 8) | std::uint16_t(p[5]));
        if (!spare_.empty()) {
            // The smallest buffer that holds the payload, else the largest:
            // small and large frames (sound, pictures) keep to buffers of
            // their size instead of growing every small one in turn.
            std::size_t pick = 0;
            for (std::size_t i = 1; i < spare_.size(); ++i) {
                const std::size_t have = spare_[i].capacity(), best = spare_[pick].capacity();
                const bool fits = have >= length - 2, bestFits = best >= length - 2;
                // With spares of 100, 4000 and 500 bytes, a 300-byte payload takes the 500 one; a
                // 5000-byte payload takes the 4000 one, which then grows.
                if ((fits && (!bestFits || have < best)) || (!fits && !bestFits && have > best)) pick = i;
            }
            frame.payload.swap(spare_[pick]);
            // Moving the picked slot to the end lets pop_back remove it without shifting the other
            // spares.
            spare_[pick].swap(spare_.back());
            spare_.pop_back();
        }
        frame.payload.assign(buffer_, consumed_ + kFrameHeaderSize, length - 2);
        consumed_ += 4 + std::size_t(length);
    }
    // Drop what was consumed once it dominates the buffer, so a long stream of
    // small frames does not keep growing the string.
    if (consumed_ > 0 && (consumed_ == buffer_.size() || consumed_ > 64 * 1024)) {
        // The unread tail moves to the front here, so the offset must return to 0 with it.
        buffer_.erase(0, consumed_);
        consumed_ = 0;
    }
    return true;
}

void FrameDecoder::recycle(std::vector<Frame>& frames) {
    for (Frame& frame : frames) {
        if (spare_.size() >= kSpareBuffers) break;
        if (frame.payload.capacity() == 0) continue;
        frame.payload.clear();
        spare_.push_back(std::move(frame.payload));
    }
    frames.clear();
}

}  // namespace transport
}  // namespace Tarnix
