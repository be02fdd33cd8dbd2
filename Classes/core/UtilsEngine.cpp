/*
 * Measures and trims text with throwaway system-font labels, reads colours from hex digits and
 * draws random integers from the cocos2d engine.
 */
#include "core/Utf16.h"
#include "core/Utils.h"

#include "2d/CCLabel.h"
#include "base/ccRandom.h"

#include <cctype>
#include <random>

float Utils::getTextWidth(const std::string& text, int fontSize) {
    auto* label = cocos2d::Label::createWithSystemFont(text, "", static_cast<float>(fontSize));
    return label ? label->getContentSize().width : 0.0f;
}

std::string Utils::fitTextToWidth(const std::string& text, int fontSize, float maximumWidth) {
    std::string result = text;
    // Each turn of the loop builds and measures another label, so the cost grows with the
    // characters dropped.
    size_t count = Utf16::characterCount(text);
    // The empty text is the floor, so a negative width ends too.
    while (count > 0 && getTextWidth(result, fontSize) > maximumWidth) {
        --count;
        result = Utf16::firstCharacters(result, count);
    }
    return result;
}

cocos2d::Color3B Utils::parseColor3B(std::string hex) {
    const cocos2d::Color3B white(255, 255, 255);
    if (hex.size() < 6) {
        return white;
    }
    // Checked before any conversion, because std::stoi throws on text without a hex digit. A
    // leading '#' gives white.
    for (size_t i = 0; i < 6; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) {
            return white;
        }
    }
    // "ff8000" gives 255, 128, 0; characters after the sixth are ignored.
    const auto channel = [&hex](size_t at) {
        return static_cast<uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16));
    };
    return cocos2d::Color3B(channel(0), channel(2), channel(4));
}

int Utils::randomInt(int min, int max) {
    // Both ends can be drawn; min must not exceed max.
    std::uniform_int_distribution<int> distribution(min, max);
    return distribution(cocos2d::RandomHelper::getEngine());
}
