#pragma once
// Shared TLS settings of one side: a client that verifies servers, or a
// server with its certificate. Contexts are immutable once made and may be
// shared by any number of connections and threads.

#include <memory>
#include <string>

typedef struct ssl_ctx_st SSL_CTX;

namespace tls {

struct ClientOptions {
    // PEM file of the certificate authorities to trust instead of the
    // system's store; empty for the system's store.
    std::string caFile;
};

class Context {
public:
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // TLS 1.2 or later; the server's certificate must chain to a trusted
    // authority and name the host we connect to (see Stream::connect).
    // Null with a reason in `error` when the CA file cannot be read.
    static std::shared_ptr<Context> client(const ClientOptions& options, std::string* error = nullptr);
    // TLS 1.2 or later with this certificate and key, both PEM texts.
    static std::shared_ptr<Context> server(const std::string& certificatePem, const std::string& keyPem,
                                           std::string* error = nullptr);

    bool isServer() const { return server_; }
    SSL_CTX* native() const { return ctx_; }

private:
    Context(SSL_CTX* ctx, bool server) : ctx_(ctx), server_(server) {}
    SSL_CTX* ctx_;
    bool server_;
};

// The reason OpenSSL gives for its last failure on this thread (and clears).
std::string lastError();

} // namespace tls
