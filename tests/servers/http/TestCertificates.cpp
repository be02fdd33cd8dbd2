/*
 * Makes a P-256 certificate authority with OpenSSL and signs server certificates with it, so that
 * test servers can speak TLS to clients trusting its ca.pem. The authority lives either in a fresh
 * temporary folder or in one the caller names, where it is loaded again if still usable. One
 * authority and one server identity are shared by the process: function-local statics build them
 * on first use, and the server context is made from their PEM texts. A folder for the shared
 * authority therefore has to be given before that first use. An authority that could not be made
 * shows as an empty caFile.
 */
#include "http/TestCertificates.h"

#include "tls/TlsContext.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace testserver {

namespace {

std::atomic<long> nextSerial{1};

// Builds the extension from OpenSSL's configuration-style text. The context names both
// certificates because some values are computed from them: "hash" needs the subject's public key,
// so that key must be set before this call. X509_add_ext stores a copy, hence the free on success
// and failure alike.
bool addExtension(X509* issuer, X509* subject, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, subject, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    const bool ok = X509_add_ext(subject, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for `key` named `commonName`, valid from an hour ago for
// `validSeconds`; issuer and signer are filled in by the caller.
X509* newCertificate(EVP_PKEY* key, const char* commonName, long validSeconds = 86400) {
    X509* cert = X509_new();
    if (!cert) return nullptr;
    // X.509 versions are stored counting from zero: 2 means v3, the one that may carry extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), nextSerial++);
    // A client whose clock runs up to an hour behind still finds the certificate valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), validSeconds);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Zerva Tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return cert;
}

// A kept authority lasts a year; one found with less than a day left is
// replaced.
constexpr long kKeptValidSeconds = 365L * 86400;
constexpr long kKeptMinimumLeft = 86400;

// Writes `text` to `path` through a temporary file and a rename, so a reader
// never sees half of it; `privateFile` keeps it to its owner.
bool writeWhole(const std::string& path, const std::string& text, bool privateFile) {
    // Beside the target, so the rename stays within one file system and replaces the old file in
    // one step.
    const std::string temporary = path + ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return false;
    if (privateFile) ::fchmod(::fileno(out), 0600);
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose flushes the buffer, so a full disk may show only here. It runs after a short write
    // too, which keeps the handle from leaking.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// Empty means that the shared authority is a temporary one.
std::string& keptAuthorityFolder() {
    static std::string folder;
    return folder;
}

std::atomic<bool> sharedTlsMade{false};

} // namespace

// Clearing the source leaves one owner; otherwise both destructors would free the same pointers.
CertifiedKey::CertifiedKey(CertifiedKey&& other) noexcept
    : key(other.key), certificate(other.certificate) {
    other.key = nullptr;
    other.certificate = nullptr;
}

CertifiedKey& CertifiedKey::operator=(CertifiedKey&& other) noexcept {
    if (this != &other) {
        // Both OpenSSL free functions accept null, so a default-constructed or moved-from target
        // needs no check.
        EVP_PKEY_free(key);
        X509_free(certificate);
        key = other.key;
        certificate = other.certificate;
        other.key = nullptr;
        other.certificate = nullptr;
    }
    return *this;
}

CertifiedKey::~CertifiedKey() {
    EVP_PKEY_free(key);
    X509_free(certificate);
}

TestCertificateAuthority::TestCertificateAuthority() {
    if (!makeNew(86400)) return;
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "zerva-test-ca-XXXXXX").string();
    // mkdtemp fills in the X's in place, so the pattern now holds the real name. folder_ is set
    // only after it succeeded, because the destructor deletes whatever folder_ names.
    if (!mkdtemp(pattern.data())) return;
    folder_ = pattern;
    caFile_ = folder_ + "/ca.pem";
    FILE* out = std::fopen(caFile_.c_str(), "wb");
    if (!out) return;
    const bool written = PEM_write_X509(out, ca_.certificate) == 1;
    std::fclose(out);
    valid_ = written;
}

// folder_ stays empty here, which keeps the destructor away from the caller's folder. The error of
// create_directories is not examined: in an unusable folder load and write fail by themselves, and
// valid_ ends up false.
TestCertificateAuthority::TestCertificateAuthority(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    caFile_ = folder + "/ca.pem";
    const std::string keyFile = folder + "/ca-key.pem";
    if (load(keyFile)) {
        valid_ = true;
        return;
    }
    valid_ = makeNew(kKeptValidSeconds) && write(keyFile);
}

// The result is self-signed: subject and issuer name are equal and its own key signs it. Signing
// comes last because the signature covers names, dates and extensions. X509_sign returns the
// signature's length, hence the test for more than 0.
bool TestCertificateAuthority::makeNew(long validSeconds) {
    ca_ = CertifiedKey();
    ca_.key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    if (!ca_.key) return false;
    ca_.certificate = newCertificate(ca_.key, "Zerva Test CA", validSeconds);
    if (!ca_.certificate) return false;
    X509_set_issuer_name(ca_.certificate, X509_get_subject_name(ca_.certificate));
    if (!addExtension(ca_.certificate, ca_.certificate, NID_basic_constraints, "critical,CA:TRUE") ||
        !addExtension(ca_.certificate, ca_.certificate, NID_key_usage, "critical,keyCertSign,cRLSign") ||
        !addExtension(ca_.certificate, ca_.certificate, NID_subject_key_identifier, "hash")) {
        return false;
    }
    return X509_sign(ca_.certificate, ca_.key, EVP_sha256()) > 0;
}

// Reads into a local pair and moves it into ca_ only once key and certificate match and enough
// lifetime is left. On failure ca_ is untouched and the local pair frees what was read; a missing
// file simply leaves its pointer null.
bool TestCertificateAuthority::load(const std::string& keyFile) {
    CertifiedKey found;
    if (FILE* in = std::fopen(keyFile.c_str(), "rb")) {
        found.key = PEM_read_PrivateKey(in, nullptr, nullptr, nullptr);
        std::fclose(in);
    }
    if (FILE* in = std::fopen(caFile_.c_str(), "rb")) {
        found.certificate = PEM_read_X509(in, nullptr, nullptr, nullptr);
        std::fclose(in);
    }
    if (!found.key || !found.certificate || X509_check_private_key(found.certificate, found.key) != 1) return false;
    // Still good for a day: a client started now keeps trusting it.
    time_t soon = std::time(nullptr) + kKeptMinimumLeft;
    // X509_cmp_time returns -1 for an end at or before `soon`, 1 for a later one and 0 on error,
    // so this refuses unreadable dates too. With 20 hours left the authority is replaced, with 30
    // it is kept.
    if (X509_cmp_time(X509_get0_notAfter(found.certificate), &soon) <= 0) return false;
    ca_ = std::move(found);
    return true;
}

bool TestCertificateAuthority::write(const std::string& keyFile) const {
    // The key first: a certificate on disk always has its key beside it.
    return writeWhole(keyFile, privateKeyPem(ca_), true) && writeWhole(caFile_, certificatePem(ca_), false);
}

TestCertificateAuthority::~TestCertificateAuthority() {
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

// Failure shows as a null certificate; the key may be set all the same. The certificate stays
// outside `result` until it is signed, so the failure path has to free it by hand.
CertifiedKey TestCertificateAuthority::issueServerCertificate(
    const std::vector<std::string>& subjectAltNames) const {
    CertifiedKey result;
    if (!valid_) return result;
    result.key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    if (!result.key) return result;
    X509* cert = newCertificate(result.key, "Zerva Test Server");
    if (!cert) return result;
    X509_set_issuer_name(cert, X509_get_subject_name(ca_.certificate));
    std::string names;
    for (const auto& name : subjectAltNames) names += (names.empty() ? "" : ",") + name;
    bool ok = addExtension(ca_.certificate, cert, NID_basic_constraints, "critical,CA:FALSE") &&
              addExtension(ca_.certificate, cert, NID_key_usage, "critical,digitalSignature") &&
              addExtension(ca_.certificate, cert, NID_ext_key_usage, "serverAuth") &&
              (names.empty() || addExtension(ca_.certificate, cert, NID_subject_alt_name, names.c_str())) &&
              X509_sign(cert, ca_.key, EVP_sha256()) > 0;
    if (!ok) {
        X509_free(cert);
        return result;
    }
    result.certificate = cert;
    return result;
}

namespace {

// Takes ownership of the BIO. The text is copied before BIO_free because `data` points into the
// BIO's own memory; a null BIO gives an empty string.
std::string drain(BIO* bio) {
    std::string text;
    if (!bio) return text;
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    if (data && size > 0) text.assign(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return text;
}

} // namespace

std::string certificatePem(const CertifiedKey& identity) {
    BIO* bio = BIO_new(BIO_s_mem());
    if (bio && identity.certificate) PEM_write_bio_X509(bio, identity.certificate);
    return drain(bio);
}

std::string privateKeyPem(const CertifiedKey& identity) {
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher is passed, so the key is written unencrypted and load can read it back without a
    // passphrase.
    if (bio && identity.key) PEM_write_bio_PrivateKey(bio, identity.key, nullptr, nullptr, 0, nullptr, nullptr);
    return drain(bio);
}

bool keepSharedTestAuthorityIn(const std::string& folder, std::string* error) {
    if (sharedTlsMade) {
        if (keptAuthorityFolder() == folder) return true;
        if (error) *error = "the test authority was made before its folder was given";
        return false;
    }
    // Must come before sharedTestTls(), whose first call reads the folder once and for good.
    keptAuthorityFolder() = folder;
    // Makes the authority right now, so an unusable folder is reported here and not at the first
    // TLS connection.
    if (!sharedTestTls().caFile.empty()) return true;
    if (error) *error = "cannot keep the test authority in " + folder;
    return false;
}

const SharedTestTls& sharedTestTls() {
    // Kept for the life of the process: a temporary CA file is removed with
    // it, a kept one stays in its folder.
    static const TestCertificateAuthority authority = [] {
        sharedTlsMade = true;
        return keptAuthorityFolder().empty() ? TestCertificateAuthority()
                                             : TestCertificateAuthority(keptAuthorityFolder());
    }();
    // Declared after `authority` because its initialiser uses it. Each static is initialised once,
    // even when several threads make the first call together.
    static const SharedTestTls shared = [] {
        SharedTestTls made;
        if (!authority.valid()) return made;
        const CertifiedKey identity =
            authority.issueServerCertificate({"IP:127.0.0.1", "IP:::1", "DNS:localhost"});
        made.caFile = authority.caFile();
        made.certificatePem = certificatePem(identity);
        made.keyPem = privateKeyPem(identity);
        return made;
    }();
    return shared;
}

std::shared_ptr<tls::Context> sharedServerTls() {
    static const std::shared_ptr<tls::Context> context =
        tls::Context::server(sharedTestTls().certificatePem, sharedTestTls().keyPem);
    return context;
}

} // namespace testserver
