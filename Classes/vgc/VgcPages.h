#pragma once

// Registers the on-screen controller pages with the page registry and its
// layout store with the game stream; called once at launch.
void registerVgcPages();
