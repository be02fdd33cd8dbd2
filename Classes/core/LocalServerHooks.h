#pragma once

// The local HTTP server for embedded web pages, as the application drives it.
// TODO(net): replace with HttpServerUtils once the networking layer has it.
namespace LocalServerHooks {

// Runs the server's listen loop; returns when it ends or cannot start.
void runLocalHttpServer();
void stopLocalHttpServer();

} // namespace LocalServerHooks
