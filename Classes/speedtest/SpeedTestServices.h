#pragma once

// Registers the speed test with the shared floor: its page with the page
// registry and the region list behind RegionLink. Called once at launch.
void registerSpeedTest();
