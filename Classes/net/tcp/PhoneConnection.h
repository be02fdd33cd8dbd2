#pragma once

#include "net/tcp/PhoneFrame.h"
#include "net/tcp/TcpClient.h"

#include <string>

// A phone's connection: a TcpClient that cuts the received stream into frame
// texts and sends texts as frames. A frame longer than the receive buffer
// means the peer is out of step with the protocol (everything after it would
// be misread), so the connection is closed and onDisconnect follows with
// kBadFrame. A frame of length 0 reaches onText as an empty text.
class PhoneConnection : public TcpClient {
public:
    static constexpr int kBadFrame = -10001;

    // Queues `text` as one frame; false (nothing queued) when it is empty,
    // too long for a frame or does not fit the send queue now.
    bool sendText(const std::string& text);
    // A new connection starts with an empty frame buffer.
    bool start(int socket) override;

protected:
    // Reader thread, once per frame, in order (an empty text for a frame of
    // length 0). An exception that escapes drops that message only.
    virtual void onText(const std::string& text) = 0;

    void onData(const uint8_t* data, int length) override;

private:
    PhoneFrameReader frames;
};
