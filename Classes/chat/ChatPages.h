#pragma once

// Registers the message pages with the page registry; called once at launch.
void registerChatPages();
