#pragma once

// Custom events of the speed test, dispatched on the UI thread.
//
// "SPEEDSCENE_SPEEDEVENTNAME": a region's bandwidth test succeeded; the user
// data points at a RegionSpeedEventData, valid during the dispatch only.
// "SPEEDSCENE_UPDATE_LIST": a test dialog's run is over (also when stopped)
// and the region list holds its results; no user data.
constexpr char kSpeedEventName[] = "SPEEDSCENE_SPEEDEVENTNAME";
constexpr char kSpeedUpdateListEvent[] = "SPEEDSCENE_UPDATE_LIST";

struct RegionSpeedEventData {
    int regionId;
    int ping;  // ms
    int kbps;
};

void dispatchRegionSpeed(int regionId, int ping, int kbps);
void dispatchSpeedListUpdate();
