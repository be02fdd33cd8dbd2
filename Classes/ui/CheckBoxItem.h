#pragma once

#include <functional>
#include <string>

#include "ui/UILayout.h"

// A focusable check-box row: box picture and label, redrawn for focus and
// checked state.
class CheckBoxItem : public cocos2d::ui::Layout {
public:
    static constexpr int kTagBox = 3001;
    static constexpr int kTagLabel = 3002;

    static CheckBoxItem* create(const std::string& text);

    bool init() override;
    bool isChecked() const { return checked; }
    // Redraws as focused, whatever the real focus.
    void setChecked(bool isOn);
    void setChecked(bool isOn, bool focused);

    std::function<void(bool checked)> onCheckChanged;

protected:
    friend struct CreateNodeAccess;
    explicit CheckBoxItem(const std::string& label) : text(label) {}
    void onFocusStateChanged(bool focused) override;

    int fontSize = 36;
    std::string text;
    bool checked = false;
};
