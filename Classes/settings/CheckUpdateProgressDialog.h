// The progress of the update download. When the file is in place it
// closes, and for an ordinary update hands the file over; a failed download
// closes it with a toast.
#pragma once

#include "ui/Dialog.h"

class ProcessWidget;

class CheckUpdateProgressDialog : public Dialog {
public:
    static CheckUpdateProgressDialog* create(cocos2d::Node* parent);
    ~CheckUpdateProgressDialog() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;

    ProcessWidget* getProgressBar() const { return progressBar; }

private:
    friend struct CreateNodeAccess;
    explicit CheckUpdateProgressDialog(cocos2d::Node* parent) : Dialog(parent) {}

    ProcessWidget* progressBar = nullptr;
    // What the last frame showed and saw of the worker's counters.
    float shownProgress = -1;
    bool sawComplete = false;
};
