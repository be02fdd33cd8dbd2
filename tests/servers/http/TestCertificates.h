#pragma once

#include <memory>
#include <string>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace tls {
class Context;
}

namespace testserver {

// A key and its certificate, both owned.
struct CertifiedKey {
    CertifiedKey() = default;
    CertifiedKey(CertifiedKey&&) noexcept;
    CertifiedKey& operator=(CertifiedKey&&) noexcept;
    CertifiedKey(const CertifiedKey&) = delete;
    CertifiedKey& operator=(const CertifiedKey&) = delete;
    ~CertifiedKey();

    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
};

// A certificate authority made at run time for one test process, so no key
// ever sits in the repository. It writes its certificate as PEM into a
// temporary folder (removed with the object) for clients to trust.
class TestCertificateAuthority {
public:
    TestCertificateAuthority();
    // An authority kept in `folder` ("ca.pem" and "ca-key.pem") for the
    // service that restarts on it: the one found there while it is valid for
    // another day, else a new one written there. The folder is never removed,
    // so a client that trusts its "ca.pem" keeps trusting the restarted service.
    explicit TestCertificateAuthority(const std::string& folder);
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    bool valid() const { return valid_; }

    // PEM file of the CA certificate (a client's CA bundle).
    const std::string& caFile() const { return caFile_; }

    // A server certificate signed by this CA. subjectAltNames uses OpenSSL's
    // notation: "IP:127.0.0.1", "DNS:localhost".
    CertifiedKey issueServerCertificate(const std::vector<std::string>& subjectAltNames) const;

private:
    bool makeNew(long validSeconds);
    bool load(const std::string& keyFile);
    bool write(const std::string& keyFile) const;

    CertifiedKey ca_;
    std::string folder_;  // removed with the object (a temporary one only)
    std::string caFile_;
    bool valid_ = false;
};

// PEM texts of a key and its certificate.
std::string certificatePem(const CertifiedKey& identity);
std::string privateKeyPem(const CertifiedKey& identity);

// One authority and one server identity (127.0.0.1, ::1 and localhost) for
// the whole test process, made on first use: the lobby, game-server and
// messaging test servers speak TLS with it, and clients trust caFile.
struct SharedTestTls {
    std::string caFile;
    std::string certificatePem;
    std::string keyPem;
};
const SharedTestTls& sharedTestTls();
// Before the first sharedTestTls(): its authority is kept in `folder` (see
// TestCertificateAuthority). False with the reason when the shared identity
// exists already with another authority, or the folder cannot be used.
bool keepSharedTestAuthorityIn(const std::string& folder, std::string* error);
// The server context of that identity, for the framed test servers.
std::shared_ptr<tls::Context> sharedServerTls();

} // namespace testserver
