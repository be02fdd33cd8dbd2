#pragma once

#include <string>

#include "ui/UILayout.h"

namespace cocos2d {
class Label;
}

// One line of text in a clipping area: text past the width is cut at the edge.
class LabelFadeout : public cocos2d::ui::Layout {
public:
    static LabelFadeout* create();
    bool init() override;
    void setContentSize(const cocos2d::Size& size) override;

    void setTextColor(const cocos2d::Color3B& color);
    void setFontSize(int size);
    void setString(const std::string& text);
    cocos2d::Label* getLabel() const { return label; }

private:
    cocos2d::Label* label = nullptr;
};
