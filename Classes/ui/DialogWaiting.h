#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "ui/Dialog.h"

// A shaded busy indicator over the screen while one task runs on a thread
// of its own; it closes itself on the UI thread once the task returned. The
// user cannot close it.
class DialogWaiting : public Dialog {
public:
    static DialogWaiting* create(cocos2d::Node* parent);

    bool init() override;
    // Set before show; the task runs off the UI thread and must not touch
    // nodes.
    void setTask(std::function<void()> task);
    // A line under the spinner (36 points, centred); set before show.
    void setText(const std::string& text);
    const std::string& getText() const { return text; }
    static constexpr const char* kTextName = "DIALOG_WAITING_TEXT";

    // For tasks: runs `start` on the UI thread and waits until it calls the
    // completion it was given, or until the timeout passes. True when the
    // completion came in time. Never call it on the UI thread.
    static bool runOnUiThreadAndWait(std::function<void(std::function<void()> done)> start,
                                     std::chrono::milliseconds timeout);

    // Tasks started whose closing step has not run yet on the UI thread. A
    // test ends its case once this is 0, so no worker posts its closing step
    // to a director that has gone.
    static int workingCount();

protected:
    friend struct CreateNodeAccess;
    explicit DialogWaiting(cocos2d::Node* parent) : Dialog(parent) {}
    ~DialogWaiting() override;

    void startWork();
    void showText();

    std::function<void()> task;
    std::string text;
    bool started = false;
    bool parentRetained = false;
};
