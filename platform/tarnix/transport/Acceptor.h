#pragma once
// Listening side of the framed transport, for our test servers: binds
// (127.0.0.1 and a system-chosen port unless told otherwise), then hands each
// accepted socket to a callback as a Connection that is not started yet.

#include "tarnix/transport/Connection.h"

#include <functional>
#include <memory>
#include <string>

namespace Tarnix {
namespace transport {

class Acceptor {
public:
    using AcceptHandler = std::function<void(std::unique_ptr<Connection>)>;

    Acceptor();
    ~Acceptor();  // stops and joins the accept thread
    Acceptor(const Acceptor&) = delete;
    Acceptor& operator=(const Acceptor&) = delete;

    // Binds and listens. False with a reason in `error` on failure.
    bool listen(const std::string& host = "127.0.0.1", int port = 0, std::string* error = nullptr,
                std::size_t maxPayload = kDefaultMaxPayload);
    int port() const { return port_; }

    // Accepted connections speak TLS with this server context (set before
    // start); their handshake runs on each connection's own thread.
    void setTls(std::shared_ptr<tls::Context> serverTls);

    // Starts the accept thread; `onAccept` runs on it.
    void start(AcceptHandler onAccept);
    // Stops accepting and closes the listening socket. Idempotent.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace transport
}  // namespace Tarnix
