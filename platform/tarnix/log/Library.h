#pragma once

// Start and end of the streaming library in this process.
namespace Tarnix {

void Init();
void Fini();
bool IsInitialized();

// The library's version text, logged once at start-up.
const char* TarnixVersion();

} // namespace Tarnix
