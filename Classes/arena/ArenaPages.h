#pragma once

// Registers the arena pages with the page registry and gives the video
// pages the arena videos they open; called once at launch.
void registerArenaPages();
