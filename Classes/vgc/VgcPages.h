#pragma once

// Registers the on-screen controller pages with the page registry; called once at launch.
void registerVgcPages();
