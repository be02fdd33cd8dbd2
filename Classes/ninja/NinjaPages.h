#pragma once

// Registers the ninja pages with the page registry; called once at launch.
void registerNinjaPages();
