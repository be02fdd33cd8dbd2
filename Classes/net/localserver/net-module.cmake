# The local HTTP server for embedded web pages (localserver/) builds into
# zerva_net; it runs on libevent's HTTP server with pthread locking.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZERVA_LIBEVENT REQUIRED IMPORTED_TARGET libevent_core>=2.1 libevent_extra>=2.1 libevent_pthreads>=2.1)
list(APPEND ZERVA_NET_EXTRA_DEPS PkgConfig::ZERVA_LIBEVENT)
