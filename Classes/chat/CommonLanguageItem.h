#pragma once

#include <string>

#include "ui/UILayout.h"

// One row of the quick-phrase list: the phrase as shown, a highlight while
// pressed or focused. A click sends the phrase to the chat dialog
// ("COMMON_LANGUAGE_SEND_MSG"), or opens the write-your-own dialog for its
// entry, and closes the list.
class CommonLanguageItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1006;
    static constexpr float kHeight = 77;
    static constexpr int kHighlightTag = 1;

    static CommonLanguageItem* create(std::string text);

    bool init() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    const std::string& getText() const { return text; }

private:
    friend struct CreateNodeAccess;
    explicit CommonLanguageItem(std::string phrase) : text(std::move(phrase)) {}

    void onClicked();

    std::string text;
};
