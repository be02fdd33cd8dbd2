#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TcpClient;
struct RingBuffer;

// Frames of the phone-controller connection: a 2-byte big-endian length of
// the text, then the text (one JSON object, line feed included).
namespace PhoneFrame {

// What the receive buffer holds; a longer frame can never complete.
constexpr int kReceiveCapacity = 10240;
// The largest text whose frame fits the client's send queue in one piece.
constexpr int kMaxSendText = 10240 - 2;

// The frame of `text`; false (and `frame` untouched) when the text is empty
// or longer than kMaxSendText: a frame is sent whole or not at all, never cut.
bool encode(const std::string& text, std::string& frame);
// Encodes and queues one frame with a single send, so the stream never
// carries a header without its text.
bool send(TcpClient& client, const std::string& text);

} // namespace PhoneFrame

// Cuts the byte stream of one connection into frame texts. Lives on the
// connection's reader thread.
class PhoneFrameReader {
public:
    enum class Status {
        Ok,
        TooLong, // a declared length the receive buffer cannot hold: the stream is out of step
        NoMemory,
    };

    explicit PhoneFrameReader(int capacity = PhoneFrame::kReceiveCapacity);
    ~PhoneFrameReader();
    PhoneFrameReader(const PhoneFrameReader&) = delete;
    PhoneFrameReader& operator=(const PhoneFrameReader&) = delete;

    // Appends the bytes and calls onText for each complete text, in order (a
    // text ends at its first zero byte, if it has one; a frame of length 0
    // gives an empty text, which carries nothing). An exception from
    // onText drops that text only. Once a status other than Ok has been
    // returned the stream is broken: the caller closes the connection and
    // every later call returns the same status without reading anything.
    Status feed(const uint8_t* data, int length, const std::function<void(const std::string&)>& onText);
    Status status() const { return state; }
    // Forgets everything buffered, for a new connection.
    void reset();

private:
    Status takeFrames(const std::function<void(const std::string&)>& onText);
    void deliver(const std::function<void(const std::string&)>& onText);

    RingBuffer* buffer;
    int capacity;
    int pendingLength = 0; // 0 while the 2-byte header is awaited
    Status state = Status::Ok;
    std::string text;
};
