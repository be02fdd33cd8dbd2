#pragma once

// Registers the gamepad pages with the page registry; called once at launch.
void registerGamepadPages();
