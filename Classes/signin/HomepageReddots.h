// The home page's red dots: asks the service for its red-dot list and hands
// the answer to ptc::RedDotBookkeeping, which marks never-seen games and
// save serials as seen and tells the tiles ("HOMEPAGE_REDDOT_UPDATE") and
// then the tab titles ("HOMEPAGE_TAB_REDDOT_UPDATE"). A failed answer
// changes nothing and tells nobody. UI thread.
#pragma once

#include <string>

#include "api/records/calls_media.h"

class HttpGet;

// The request as the home page sends it: no "type", so every kind comes.
ptc::get_reddot_list::request homepageReddotsRequest();
HttpGet* requestHomepageReddots();
void onHomepageReddots(int code, const std::string& body, ptc::get_reddot_list::response* answer);
