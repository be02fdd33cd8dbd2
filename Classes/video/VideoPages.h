#pragma once

// Registers the video pages with the page registry; called once at launch.
void registerVideoPages();
