#pragma once

#include <string>

#include "api/records/calls_social.h"
#include "api/records/catalogue.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class TextInput;

// Gives one save a remark of up to eight characters. A submit sends it
// behind a waiting dialog; on success every card of the save hears of the new
// remark ("update_save_remark_action") and the dialog closes; a refusal
// keeps the dialog and its text for another try.
class SaveRemarkDialog : public Dialog {
public:
    static constexpr int kMaxLength = 8;

    static SaveRemarkDialog* create(std::string remark, ptc::save_entity save);
    bool init() override;
    void onEnter() override;

    void submit();

    TextInput* getInput() const { return input; }
    cocos2d::ui::Button* getSubmitButton() const { return submitButton; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }

private:
    friend struct CreateNodeAccess;
    SaveRemarkDialog(std::string text, ptc::save_entity kept)
        : Dialog(nullptr), remark(std::move(text)), save(std::move(kept)) {}
    void onSubmitted(int code, const std::string& entered, ptc::SetSaveRemark::response* answer);

    std::string remark;
    ptc::save_entity save;
    cocos2d::ui::Layout* content = nullptr;
    TextInput* input = nullptr;
    cocos2d::ui::Button* cancelButton = nullptr;
    cocos2d::ui::Button* submitButton = nullptr;
};
