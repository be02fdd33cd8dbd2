# The socket transport for phones (tcp/) builds into zerva_net; the phones'
# pairing derives its keys with OpenSSL's HKDF and HMAC.
find_package(OpenSSL 3 REQUIRED)
list(APPEND ZERVA_NET_EXTRA_DEPS OpenSSL::Crypto)
