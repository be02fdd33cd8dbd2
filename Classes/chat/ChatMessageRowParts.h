#pragma once

// What the chat row's sources share (the row, its voice messages, its
// cards): nothing outside the row includes this.

#include <string>

#include "2d/CCLabel.h"
#include "base/ccTypes.h"
#include "chat/ChatMessageListDialogItem.h"

namespace chat_row {

constexpr float kMaxLine = ChatMessageListDialogItem::kMaxLineWidth;
const cocos2d::Color3B kDividerColour(126, 133, 136);

cocos2d::Label* makeLabel(float fontSize, const std::string& text = "");

// The lines a width takes at the row's maximum line width.
float linesOf(float width);

// The height of one 30-point line of the interface font.
float lineHeight();

// The measure of a text shown as lines broken at "\n": the widest line
// (cut to the maximum) and the number of wrapped lines; an empty line of a
// "\r\n" text is a lone "\r" and counts, an empty line of a "\n" text does
// not. False when the text has no line.
bool measureLines(const std::string& text, float* widest, int* lines);

} // namespace chat_row
