/*
 * Sends the speed test's two custom events; the figures sit on this stack frame, so listeners must
 * copy what they keep.
 */
#include "speedtest/SpeedTestEvents.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/UiThread.h"

void dispatchRegionSpeed(int regionId, int ping, int kbps) {
    RegionSpeedEventData data{regionId, ping, kbps};
    ui_thread::dispatch(kSpeedEventName, &data);
}

void dispatchSpeedListUpdate() {
    ui_thread::dispatch(kSpeedUpdateListEvent, nullptr);
}
