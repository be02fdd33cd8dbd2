#pragma once

// Registers the arena pages with the page registry; called once at launch.
void registerArenaPages();
