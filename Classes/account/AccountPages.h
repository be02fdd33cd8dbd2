#pragma once

// Registers the account security pages with the page registry; called once at launch.
void registerAccountPages();
