// The voice row of the audio settings: "voice volume" at the left, "close
// voice" with a check box at the right. A click flips the check (checked:
// the voice is closed) and hands the new state to the select callback.
#pragma once

#include <functional>

#include "ui/UILayout.h"

class AudioSelectLayout : public cocos2d::ui::Layout {
public:
    using SelectCallback = std::function<void(bool selected)>;

    static AudioSelectLayout* create();
    bool init() override;

    // Shows the state; the callback is not called.
    void setSelected(bool selected);
    bool isSelected() const { return selected; }
    void setSelectCallback(SelectCallback callback) { onSelect = std::move(callback); }

protected:
    void onFocusStateChanged(bool focused) override;

private:
    friend struct CreateNodeAccess;
    AudioSelectLayout() = default;
    void showCheck(const char* picture);

    bool selected = false;
    SelectCallback onSelect;
};
