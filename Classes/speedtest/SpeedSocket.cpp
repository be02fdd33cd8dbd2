#include "speedtest/SpeedSocket.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

// Payload bytes asked of one frame read; the test reads at most this many
// at a time.
constexpr std::size_t kReadChunk = 1024;
// How long a close waits for the server's closing frame before it just
// drops the connection.
constexpr std::chrono::milliseconds kCloseWait(200);

}  // namespace

struct SpeedSocket::Impl {
    asio::io_context context;
    websocket::stream<tcp::socket> stream{context};
    bool open = false;
    // Each flag is set while its operation is under way; the handlers
    // clear them, so nothing a handler touches lives on the caller's stack.
    bool reading = false;
    bool writing = false;
    bool closing = false;
    bool connecting = false;
    error_code lastError;
    boost::beast::flat_buffer received;

    // Runs handlers until done() holds or the limit passes; true when it holds.
    template <class Done>
    bool runUntil(Done done, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) return false;
            context.restart();
            if (context.run_one_for(deadline - now) == 0 && context.stopped()) {
                // No operation left that could make it true.
                return done();
            }
        }
        return true;
    }

    // Closes the socket and runs the handlers of everything under way, which
    // then end with an error at once.
    void abort() {
        open = false;
        error_code ignored;
        stream.next_layer().close(ignored);
        context.restart();
        context.run();
    }

    void startRead() {
        reading = true;
        stream.async_read_some(received, kReadChunk, [this](const error_code& error, std::size_t) {
            reading = false;
            if (error) {
                open = false;
                lastError = error;
            }
        });
    }

    bool resolve(const std::string& host, unsigned short port, std::chrono::milliseconds limit,
                 std::vector<tcp::endpoint>& out) {
        error_code error;
        const asio::ip::address address = asio::ip::make_address(host, error);
        if (!error) {
            out.emplace_back(address, port);
            return true;
        }
        tcp::resolver resolver(context);
        bool resolving = true;
        tcp::resolver::results_type results;
        resolver.async_resolve(host, std::to_string(port),
                               [&](const error_code& failure, tcp::resolver::results_type found) {
                                   resolving = false;
                                   if (!failure) results = std::move(found);
                               });
        if (!runUntil([&] { return !resolving; }, limit)) {
            // The resolver's handler refers to this frame: run it out.
            resolver.cancel();
            context.restart();
            context.run();
        }
        for (const auto& entry : results) out.push_back(entry.endpoint());
        return !out.empty();
    }
};

SpeedSocket::SpeedSocket() : impl_(std::make_unique<Impl>()) {}

SpeedSocket::~SpeedSocket() { close(); }

bool SpeedSocket::connect(const std::string& host, const std::string& port, const std::string& path,
                          const Limits& limits) {
    close();
    // A stream that has failed once stays failed: every connection starts
    // on a fresh one.
    impl_ = std::make_unique<Impl>();
    Impl& s = *impl_;
    char* end = nullptr;
    const long portNumber = std::strtol(port.c_str(), &end, 10);
    if (port.empty() || *end != '\0' || portNumber < 1 || portNumber > 65535) return false;

    std::vector<tcp::endpoint> endpoints;
    if (!s.resolve(host, static_cast<unsigned short>(portNumber), limits.connect, endpoints)) return false;

    s.connecting = true;
    asio::async_connect(s.stream.next_layer(), endpoints, [&s](const error_code& error, const tcp::endpoint&) {
        s.connecting = false;
        if (error) s.lastError = error;
    });
    if (!s.runUntil([&s] { return !s.connecting; }, limits.connect) || s.lastError) {
        s.abort();
        return false;
    }

    // Small frames go out at once: a ping must not wait for the
    // acknowledgement of the one before.
    error_code ignored;
    s.stream.next_layer().set_option(tcp::no_delay(true), ignored);

    // An IPv6 literal goes into the Host header in brackets.
    const std::string hostHeader = (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + port;
    s.connecting = true;
    s.stream.async_handshake(hostHeader, path, [&s](const error_code& error) {
        s.connecting = false;
        if (error) s.lastError = error;
    });
    if (!s.runUntil([&s] { return !s.connecting; }, limits.handshake) || s.lastError) {
        s.abort();
        return false;
    }
    s.open = true;
    return true;
}

int SpeedSocket::read(char* out, std::size_t limit, std::chrono::milliseconds timeout) {
    Impl& s = *impl_;
    if (limit == 0) return 0;
    if (s.received.size() == 0 && s.open && !s.reading) s.startRead();
    if (s.received.size() == 0 && s.reading) s.runUntil([&s] { return !s.reading; }, timeout);
    const std::size_t count = std::min(limit, s.received.size());
    if (count == 0) return 0;
    std::memcpy(out, s.received.data().data(), count);
    s.received.consume(count);
    return static_cast<int>(count);
}

bool SpeedSocket::isOk() const { return impl_->open; }

int SpeedSocket::sendText(const std::string& text, std::chrono::milliseconds timeout) {
    Impl& s = *impl_;
    if (!s.open || s.writing) return 0;
    // The frame's bytes must outlive a write that the limit leaves behind.
    auto payload = std::make_shared<std::string>(text);
    s.writing = true;
    bool sent = false;
    s.stream.text(true);
    s.stream.async_write(asio::buffer(*payload), [&s, payload, &sent](const error_code& error, std::size_t) {
        s.writing = false;
        sent = !error;
        if (error) {
            s.open = false;
            s.lastError = error;
        }
    });
    if (!s.runUntil([&s] { return !s.writing; }, timeout)) {
        // The handler refers to `sent`: it runs inside abort().
        s.abort();
        return 0;
    }
    return sent ? static_cast<int>(text.size()) : 0;
}

void SpeedSocket::close() {
    Impl& s = *impl_;
    if (s.open && !s.writing) {
        s.closing = true;
        s.stream.async_close(websocket::close_code::normal, [&s](const error_code&) { s.closing = false; });
        s.runUntil([&s] { return !s.closing; }, kCloseWait);
    }
    if (s.stream.next_layer().is_open() || s.reading || s.writing || s.closing) s.abort();
    s.open = false;
    s.received.clear();
}
