/*
 * Passes the bytes TcpClient receives through the frame reader to onText, and closes the
 * connection on a status other than Ok.
 */
#include "net/tcp/PhoneConnection.h"

#include <glog/logging.h>

bool PhoneConnection::sendText(const std::string& text) {
    return PhoneFrame::send(*this, text);
}

bool PhoneConnection::start(int socket) {
    if (isRunning()) return TcpClient::start(socket); // refused, and logged, there
    // Comes before the start, while no reader is running that could use frames; a running
    // connection returned above and keeps its half-read frame.
    frames.reset();
    return TcpClient::start(socket);
}

void PhoneConnection::onData(const uint8_t* data, int length) {
    const auto status = frames.feed(data, length, [this](const std::string& text) { onText(text); });
    if (status != PhoneFrameReader::Status::Ok) {
        LOG(WARNING) << "PhoneConnection[bad frame " << static_cast<int>(status) << ", closing]";
        closeFromReader(kBadFrame);
    }
}
