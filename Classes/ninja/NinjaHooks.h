// The offer of special-ninja tokens, a dialog of the start chain, which the
// start chain fills at launch. While it is empty the offer does not open.
#pragma once

#include <functional>

#include "api/records/commerce.h"
#include "core/HookMaker.h"

namespace cocos2d {
class Node;
}
class Dialog;

// One pack of the offer: its price and what a click on it does (the offer
// is passed so the handler can close it).
struct TokenPack {
    ptc::chargepoint_entity price;
    std::function<void(Dialog* offer)> buy;
};

struct NinjaHooks {
    // The one-token and ten-token packs over `parent`, made not shown.
    std::function<Dialog*(cocos2d::Node* parent, TokenPack one, TokenPack ten)> makeTokenOffer;
};

NinjaHooks& ninjaHooks();
