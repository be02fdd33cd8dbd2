#pragma once

#include <functional>
#include <string>

#include "api/records/catalogue.h"
#include "ui/Dialog.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// One option line of the save option dialogs: an icon, a title and an
// explanation; its pressed (and focused) look is a larger highlight drawn
// over its neighbours.
class UseSaveDialogItemLayout : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 744;
    static constexpr float kHeight = 163;

    static UseSaveDialogItemLayout* create(std::string iconName, std::string title, std::string explanation);
    bool init() override;

    const std::string& getTitle() const { return title; }
    cocos2d::ui::ImageView* getHighlight() const { return highlightBackground; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct CreateNodeAccess;
    UseSaveDialogItemLayout(std::string icon, std::string titleText, std::string explanationText)
        : iconName(std::move(icon)), title(std::move(titleText)), explanation(std::move(explanationText)) {}

    std::string iconName;
    std::string title;
    std::string explanation;
    cocos2d::ui::Text* titleText = nullptr;
    cocos2d::ui::Text* explanationText = nullptr;
    cocos2d::ui::ImageView* normalBackground = nullptr;
    cocos2d::ui::ImageView* highlightBackground = nullptr;
    cocos2d::ui::ImageView* icon = nullptr;
};

// The options for one save: use it for the next start, edit its remark,
// delete it, and copy it into another serial when `canCopy`. It reports the
// choice (0 use, 1 remark, 2 delete, 3 copy) and never closes itself.
class UseSaveDialog : public Dialog {
public:
    enum Choice { kUse = 0, kRemark = 1, kDelete = 2, kCopy = 3 };

    static UseSaveDialog* create(cocos2d::Node* parent, ptc::save_entity save, bool canCopy);
    bool init() override;
    void onEnter() override;

    void setCallback(std::function<void(int)> callback);

    UseSaveDialogItemLayout* getOption(int choice) const;
    cocos2d::ui::Layout* getContent() const { return content; }

private:
    friend struct CreateNodeAccess;
    UseSaveDialog(cocos2d::Node* parent, ptc::save_entity kept, bool copy)
        : Dialog(parent), canCopy(copy), save(std::move(kept)) {}

    bool canCopy;
    UseSaveDialogItemLayout* useOption = nullptr;
    UseSaveDialogItemLayout* deleteOption = nullptr;
    UseSaveDialogItemLayout* remarkOption = nullptr;
    UseSaveDialogItemLayout* copyOption = nullptr;
    ptc::save_entity save;
    std::function<void(int)> callback;
    cocos2d::ui::Layout* content = nullptr;
};
