#pragma once

#include <string>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Label;
}  // namespace cocos2d

// A check option: a box and its label, centred in the option however it is
// sized. A click ticks or unticks it; the focus colours the label green.
class SelectLayout : public cocos2d::ui::Layout {
public:
    static SelectLayout* create();

    bool init() override;
    virtual bool isSelected() const { return selected; }
    // Sets the state without redrawing.
    virtual void setSelected(bool on) { selected = on; }
    virtual cocos2d::Label* getLabel() const { return label; }
    virtual void setLabel(cocos2d::Label* newLabel) { label = newLabel; }

    // What a click does.
    void onClick();
    cocos2d::ui::ImageView* getCheckImage() const { return checkImage; }
    // The sprite frame the box shows now.
    const std::string& getCheckFrame() const { return checkFrame; }

protected:
    void onSizeChanged() override;
    void onFocusStateChanged(bool focused) override;

private:
    friend struct CreateNodeAccess;
    SelectLayout() = default;
    void showFrame(const char* frame);

    bool selected = false;
    cocos2d::Label* label = nullptr;
    cocos2d::ui::ImageView* checkImage = nullptr;
    cocos2d::ui::Layout* inner = nullptr;
    std::string checkFrame;
};
