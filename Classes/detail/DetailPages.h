#pragma once

// Registers the game detail page with the page registry; called once at launch.
void registerDetailPages();
