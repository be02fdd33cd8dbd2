#pragma once

// Where each subsystem's answers join the local service. A handler file
// (handlers/<Subsystem>Handlers.cpp) defines one installer and names it once:
//
//   namespace localservice {
//   namespace {
//   void installCatalogue(LocalService& service) {
//       service.handle("GameList", "collect_game", [](Call& call) { ... return ok(); });
//   }
//   } // namespace
//   LOCAL_SERVICE_HANDLERS("catalogue", installCatalogue);
//   } // namespace localservice
//
// The service runs every installer at start, after the fixtures' fixed
// answers are in place, so a handler replaces a fixed answer of the same call.
// The handler files are linked as objects (never dropped from an archive),
// so adding one touches no shared list.

#include <vector>

namespace localservice {

class LocalService;

using Installer = void (*)(LocalService&);

struct HandlerSet {
    const char* subsystem;
    Installer install;
};

// Called by LOCAL_SERVICE_HANDLERS during static initialisation; the result
// only gives the macro something to initialise.
int addHandlerSet(const char* subsystem, Installer install);
// In subsystem name order, whatever order the linker initialised them in.
std::vector<HandlerSet> handlerSets();

} // namespace localservice

// Named by __COUNTER__, not __LINE__: a grouped build compiles several
// handler files as one unit, where two may register on the same line.
#define LOCAL_SERVICE_HANDLERS_JOIN2(a, b) a##b
#define LOCAL_SERVICE_HANDLERS_JOIN(a, b) LOCAL_SERVICE_HANDLERS_JOIN2(a, b)
#define LOCAL_SERVICE_HANDLERS(subsystem, installer)                                                       \
    [[maybe_unused]] static const int LOCAL_SERVICE_HANDLERS_JOIN(localServiceHandlers_, __COUNTER__) = \
        ::localservice::addHandlerSet(subsystem, installer)
