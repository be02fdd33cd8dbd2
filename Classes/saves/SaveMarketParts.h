#pragma once

// What the save market's sources share: its colours, the offer box and the
// director; nothing outside the market includes this.

#include <functional>
#include <string>

#include "base/CCDirector.h"
#include "base/ccTypes.h"

class DialogMessage;
namespace cocos2d {
class Node;
}

namespace save_market {

const cocos2d::Color3B kSelectedTitle(35, 175, 55);
const cocos2d::Color3B kPlainTitle(153, 153, 153);
const cocos2d::Color3B kGrey(188, 188, 188);
const cocos2d::Color3B kGold(249, 228, 61);

inline cocos2d::Director* director() { return cocos2d::Director::getInstance(); }

// A message closed by B with the cancel key's text and a focused button
// that runs `onGo` and closes it at the end of the frame.
DialogMessage* offer(cocos2d::Node* parent, const std::string& message, const char* cancelKey, const char* goKey,
                     std::function<void(DialogMessage*)> onGo);

}  // namespace save_market
