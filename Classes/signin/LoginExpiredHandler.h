// What the client does when the web API says the login is no longer valid
// (ret -1024): the server's message in a dialog over the current page, whose
// only button leads back to the welcome scene, signed out.
#pragma once

#include <string>

// Hands showLoginExpired to the web API layer (ptc::setLoginExpiredHandler).
// Called once at launch, before the first request can be answered.
void installLoginExpiredHandler();

// UI thread. Nothing happens without a page or while the welcome scene is
// the page. Each call opens its own dialog; the first one confirmed replaces
// the page, and the others go with it.
void showLoginExpired(const std::string& msg);
