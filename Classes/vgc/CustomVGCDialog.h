#pragma once

#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

#include <string>
#include <vector>

class TextInput;
namespace cocos2d {
class Label;
} // namespace cocos2d

// The dialog in which the user names one of his controller layouts. Its
// title picks the job: a new layout (from the default layout), a rename, or
// saving the layout being edited as a new record. It changes the store's
// list in memory and tells the open lists through custom events; the lists
// save the store.
class CustomVGCDialog : public Dialog {
public:
    static constexpr const char* kEventSelectItem = "VGC_MANAGEMENT_SELECT_ITEM";
    static constexpr const char* kEventUpdateList = "VGC_MANAGEMENT_UPDATE_LIST";
    static constexpr const char* kEventSave = "VIRTUAL_GAME_CONTROLLER_SAVE";
    static constexpr const char* kEventChangeToNormal = "VIRTUAL_GAME_CONTROLLER_CHANGE_TO_NORMAL";
    static constexpr const char* kEventExitAfterSave = "VIRTUAL_GAME_CONTROLLER_EXIT_AFTER_SAVE";
    static constexpr int kMaxNameLength = 8;

    static CustomVGCDialog* create();

    bool init() override;

    void setTitle(const std::string& text);
    void setTip(const std::string& text);
    void setInputText(const std::string& text);
    void setOldName(const std::string& name) { oldName = name; }

    // The confirm button (the cancel button dismisses).
    void confirm();

    TextInput* getInput() const { return input; }
    cocos2d::ui::Button* getButton(int index) const { return buttons.at(static_cast<size_t>(index)); }

private:
    friend struct ::CreateNodeAccess;
    CustomVGCDialog() : Dialog(nullptr) {}

    // The typed name, or the placeholder when nothing is typed.
    std::string nameOrPlaceholder() const;
    void addLayout(const std::string& name);
    void rename();
    void saveAsNew();

    cocos2d::Label* title = nullptr;
    cocos2d::Label* tip = nullptr;
    TextInput* input = nullptr;
    std::vector<cocos2d::ui::Button*> buttons;
    std::string oldName;
};
