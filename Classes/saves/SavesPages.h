#pragma once

// Registers the game saves page with the page registry; called once at launch.
void registerSavesPages();
