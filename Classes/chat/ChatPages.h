#pragma once

// Registers the message pages with the page registry and the chat dialog
// with the base scene's hooks; called once at launch.
void registerChatPages();
