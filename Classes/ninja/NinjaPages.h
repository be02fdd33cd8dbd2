#pragma once

// Registers the ninja pages with the page registry and gives the card
// arena's hall the ninja pages it opens; called once at launch.
void registerNinjaPages();
