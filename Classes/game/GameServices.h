#pragma once

// Streamed game play at launch: the game layer's picture and sound outputs
// become the stream outputs of the platform layer.
void registerGameServices();
