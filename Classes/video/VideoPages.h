#pragma once

// Registers the video pages with the page registry, opens the player for a
// video the web page asked to play, and gives the engine's video player the
// CA bundle of the HTTP transport; called once at launch.
void registerVideoPages();
