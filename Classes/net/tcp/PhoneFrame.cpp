/*
 * Puts a 2-byte length before outgoing texts and cuts incoming bytes back into texts. feed fills
 * the ring buffer and takeFrames empties it in turns, handing texts to deliver; a partial frame
 * stays in the buffer, and its length in pendingLength, until a later feed completes it.
 */
#include "net/tcp/PhoneFrame.h"

#include "net/tcp/RingBuffer.h"
#include "net/tcp/TcpClient.h"

#include <glog/logging.h>

#include <cstring>
#include <exception>

namespace PhoneFrame {

bool encode(const std::string& text, std::string& frame) {
    // The upper bound also keeps the size within 16 bits, so the cast below loses nothing.
    if (text.empty() || text.size() > static_cast<size_t>(kMaxSendText)) return false;
    const auto length = static_cast<uint16_t>(text.size());
    frame.clear();
    frame.reserve(text.size() + 2);
    // High byte first: a text of 300 bytes gets the header bytes 1 and 44.
    frame.push_back(static_cast<char>(length >> 8));
    frame.push_back(static_cast<char>(length & 0xff));
    frame += text;
    return true;
}

bool send(TcpClient& client, const std::string& text) {
    std::string frame;
    return encode(text, frame) && client.send(frame.data(), static_cast<int>(frame.size()));
}

} // namespace PhoneFrame

PhoneFrameReader::PhoneFrameReader(int capacityValue)
    : buffer(RingBuffer_create(capacityValue)), capacity(capacityValue) {
    if (!buffer) state = Status::NoMemory;
}

PhoneFrameReader::~PhoneFrameReader() {
    RingBuffer_free(buffer);
}

void PhoneFrameReader::reset() {
    // Without a buffer the state stays NoMemory, so feed keeps refusing before it touches the null
    // pointer.
    if (!buffer) return;
    uint8_t sink[256];
    while (RingBuffer_read(buffer, sink, sizeof(sink)) > 0) {
    }
    pendingLength = 0;
    state = Status::Ok;
}

PhoneFrameReader::Status PhoneFrameReader::feed(const uint8_t* data, int length,
                                                const std::function<void(const std::string&)>& onText) {
    if (state != Status::Ok || !data || length <= 0) return state;
    // Every declared length fits the buffer, so taking frames always makes
    // room again; the stream is read in pieces as large as the free space.
    while (length > 0 && state == Status::Ok) {
        // May store less than was offered when the buffer is nearly full; the rest goes in after
        // takeFrames has made room.
        const int stored = RingBuffer_write(buffer, data, length);
        data += stored;
        length -= stored;
        state = takeFrames(onText);
    }
    return state;
}

PhoneFrameReader::Status PhoneFrameReader::takeFrames(const std::function<void(const std::string&)>& onText) {
    for (;;) {
        // A nonzero value means the header was consumed by an earlier pass or call, and reading
        // two more bytes would eat into the text.
        if (pendingLength == 0) {
            if (RingBuffer_dataSize(buffer) < 2) return Status::Ok;
            uint8_t header[2];
            RingBuffer_read(buffer, header, 2);
            pendingLength = header[0] * 256 + header[1];
            // Has to be tested before waiting for the text: a length above the capacity would
            // never be satisfied, and feed would loop on a full buffer.
            if (pendingLength > capacity) return Status::TooLong;
            if (pendingLength == 0) {
                // Carries nothing; the owner skips it (and may count it).
                text.clear();
                deliver(onText);
                continue;
            }
        }
        if (RingBuffer_dataSize(buffer) < pendingLength) return Status::Ok;
        text.resize(static_cast<size_t>(pendingLength));
        RingBuffer_read(buffer, &text[0], pendingLength);
        // Back to awaiting a header; otherwise the next round would take the following header as
        // text.
        pendingLength = 0;
        // Some phones count a terminating zero byte in the length.
        const size_t zero = text.find('\0');
        // Shortens only the copy: a frame of length 3 holding "{}" and a zero byte gives "{}",
        // while all three bytes have left the buffer, so the next header is read from the right
        // place.
        if (zero != std::string::npos) text.resize(zero);
        deliver(onText);
    }
}

void PhoneFrameReader::deliver(const std::function<void(const std::string&)>& onText) {
    // The frame is already out of the buffer, so swallowing the exception here lets takeFrames go
    // on with the next one.
    try {
        onText(text);
    } catch (const std::exception& error) {
        LOG(WARNING) << "PhoneFrameReader[message dropped: " << error.what() << "]";
    } catch (...) {
        LOG(WARNING) << "PhoneFrameReader[message dropped: unknown exception]";
    }
}
