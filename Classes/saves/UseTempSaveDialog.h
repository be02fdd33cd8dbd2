#pragma once

#include <functional>

#include "api/records/catalogue.h"
#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class UseSaveDialogItemLayout;

// The two options for a temporary save (move it into the serial, delete it)
// or, in its upload-failed form, for a save whose upload failed (recover it,
// delete it). Reports 0 or 1 and never closes itself.
class UseTempSaveDialog : public Dialog {
public:
    enum Choice { kUse = 0, kDelete = 1 };

    static UseTempSaveDialog* create(cocos2d::Node* parent, ptc::save_entity save, bool uploadFailed);
    bool init() override;
    void onEnter() override;

    void setCallback(std::function<void(int)> callback);

    UseSaveDialogItemLayout* getUseOption() const { return useOption; }
    UseSaveDialogItemLayout* getDeleteOption() const { return deleteOption; }
    bool isUploadFailedForm() const { return uploadFailed; }

private:
    friend struct ::CreateNodeAccess;
    UseTempSaveDialog(cocos2d::Node* parent, ptc::save_entity kept, bool failed)
        : Dialog(parent), uploadFailed(failed), save(std::move(kept)) {}

    bool uploadFailed;
    ptc::save_entity save;
    std::function<void(int)> callback;
    UseSaveDialogItemLayout* useOption = nullptr;
    UseSaveDialogItemLayout* deleteOption = nullptr;
    cocos2d::ui::Layout* content = nullptr;
};
