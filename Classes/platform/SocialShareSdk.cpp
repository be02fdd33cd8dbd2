// Placeholder: no social network is reachable from this platform.
#include "platform/SocialShareSdk.h"

SocialShareSdk* SocialShareSdk::getInstance() {
    static SocialShareSdk instance;
    return &instance;
}

void SocialShareSdk::share(int /*platform*/, const char* /*content*/, const char* /*title*/, const char* /*url*/,
                           const char* /*image*/, Callback /*done*/) {}
