#pragma once

// Gives the subsystems below the start chain what they open of it (the game
// scene's search for another game to watch, the special ninjas' token
// offer); called once at launch.
void registerStartPages();
