/*
 * Both functions return at once: starting writes a log line, stopping does nothing.
 */
#include "core/LocalServerHooks.h"

#include <glog/logging.h>

namespace LocalServerHooks {

void runLocalHttpServer() { LOG(INFO) << "Local HTTP server not available in this build"; }

void stopLocalHttpServer() {}

} // namespace LocalServerHooks
