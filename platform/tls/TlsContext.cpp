/*
 * Builds the OpenSSL contexts that connections share and turns OpenSSL's error queue into readable
 * text. Both factories start from the same base context, then the client adds peer verification
 * and a certificate store, the server its certificate and key. The raw pointer is freed by hand on
 * the failing paths; on success a Context takes it over and frees it when the last shared owner
 * goes.
 */
#include "tls/TlsContext.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace tls {

std::string lastError() {
    std::string text;
    // ERR_get_error removes the oldest entry each time, so the loop empties this thread's queue.
    // Two entries come out as "first; second", and a second call straight after gives the fallback
    // text.
    while (const unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        if (!text.empty()) text += "; ";
        text += buffer;
    }
    return text.empty() ? "unknown TLS failure" : text;
}

Context::~Context() { SSL_CTX_free(ctx_); }

namespace {

SSL_CTX* makeContext(const SSL_METHOD* method) {
    SSL_CTX* ctx = SSL_CTX_new(method);
    if (!ctx) return nullptr;
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // Writes are retried from a queue that may have moved, in pieces.
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    return ctx;
}

bool fail(std::string* error, const std::string& what) {
    // With a null `error` the queue stays as it is, since only lastError drains it here.
    if (error) *error = what + ": " + lastError();
    return false;
}

} // namespace

std::shared_ptr<Context> Context::client(const ClientOptions& options, std::string* error) {
    SSL_CTX* ctx = makeContext(TLS_client_method());
    if (!ctx) {
        fail(error, "no TLS context");
        return nullptr;
    }
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    const bool trusted = options.caFile.empty()
                             ? SSL_CTX_set_default_verify_paths(ctx) == 1
                             : SSL_CTX_load_verify_locations(ctx, options.caFile.c_str(), nullptr) == 1;
    if (!trusted) {
        fail(error, options.caFile.empty() ? "system certificate store unavailable"
                                           : "certificate authorities unreadable in " + options.caFile);
        SSL_CTX_free(ctx);
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<Context>(new Context(ctx, false));
}

std::shared_ptr<Context> Context::server(const std::string& certificatePem, const std::string& keyPem,
                                         std::string* error) {
    SSL_CTX* ctx = makeContext(TLS_server_method());
    if (!ctx) {
        fail(error, "no TLS context");
        return nullptr;
    }
    // A memory BIO reads the string's own bytes without copying them, so both strings must outlive
    // the BIOs.
    BIO* certificateBio = BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size()));
    BIO* keyBio = BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size()));
    X509* certificate = certificateBio ? PEM_read_bio_X509(certificateBio, nullptr, nullptr, nullptr) : nullptr;
    EVP_PKEY* key = keyBio ? PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr) : nullptr;
    // The checks stop at the first failure, so a null certificate or key never reaches the
    // context. The last one confirms that the key belongs to the certificate.
    const bool ok = certificate && key && SSL_CTX_use_certificate(ctx, certificate) == 1 &&
                    SSL_CTX_use_PrivateKey(ctx, key) == 1 && SSL_CTX_check_private_key(ctx) == 1;
    // The context holds its own references by now, so ours are released on success and failure
    // alike. These free functions accept null.
    X509_free(certificate);
    EVP_PKEY_free(key);
    BIO_free(certificateBio);
    BIO_free(keyBio);
    if (!ok) {
        fail(error, "server certificate or key unusable");
        SSL_CTX_free(ctx);
        return nullptr;
    }
    return std::shared_ptr<Context>(new Context(ctx, true));
}

} // namespace tls
