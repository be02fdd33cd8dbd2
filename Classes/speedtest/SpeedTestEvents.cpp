#include "speedtest/SpeedTestEvents.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"

void dispatchRegionSpeed(int regionId, int ping, int kbps) {
    RegionSpeedEventData data{regionId, ping, kbps};
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kSpeedEventName, &data);
}

void dispatchSpeedListUpdate() {
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kSpeedUpdateListEvent, nullptr);
}
