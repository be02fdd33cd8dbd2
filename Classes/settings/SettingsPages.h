#pragma once

// Registers the settings and update pages with the page registry; called once at launch.
void registerSettingsPages();
