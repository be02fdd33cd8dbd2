#pragma once

// Streamed game play at launch: the game layer's picture and sound outputs
// become the stream outputs of the platform layer, and each game scene gets
// the game's own mouse cursor for its picture size.
void registerGameServices();
