// The progress of the update download. When the file is in place it
// closes, and for an ordinary update hands the file over. While an ordinary
// update downloads, 稍后再说 (and Escape and B) ends the download, its
// partial file removed, and closes; a forced one offers no way out. A failed
// download (one that stalls or is too slow among them) turns it into the
// failure's notice: why it failed, 重试 to download again and, unless the
// update is forced, 稍后再说 to go on without it (Escape and B too); a
// forced update offers 退出程序 instead, never one key away. A hand-over
// stopped by a file that failed its last check is told by the same notice,
// over every page, and its 重试 hands the new file over once it is in.
#pragma once

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class ProcessWidget;
class ZervaButton;

class CheckUpdateProgressDialog : public Dialog {
public:
    static CheckUpdateProgressDialog* create(cocos2d::Node* parent);
    // The progress over `parent` (null: over every page), shaded and closed
    // only by its own buttons; nothing when one already stands.
    static void showOn(cocos2d::Node* parent);
    // The updater's last failure told by its notice over every page, unless
    // a progress stands that tells it (it hears the failure's event).
    static void tellFailure();
    // A progress, or a failure's notice, stands on the stage.
    static bool isShown();
    ~CheckUpdateProgressDialog() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;

    ProcessWidget* getProgressBar() const { return progressBar; }
    cocos2d::ui::Text* getTipText() const { return tipText; }
    // Shown only while the dialog tells of a failure.
    ZervaButton* getRetryButton() const { return retryButton; }
    // 稍后再说 during an ordinary update's download and after a failure;
    // 退出程序 after a forced update's failure.
    cocos2d::ui::Button* getLeaveButton() const { return leaveButton; }
    bool isShowingFailure() const { return failed; }

private:
    friend struct CreateNodeAccess;
    explicit CheckUpdateProgressDialog(cocos2d::Node* parent) : Dialog(parent) {}

    void showFailure();
    void showProgress();
    void onRetry();
    void onLeave();
    void listenForBackKeys();

    cocos2d::ui::Layout* panel = nullptr;
    cocos2d::ui::Text* tipText = nullptr;
    ProcessWidget* progressBar = nullptr;
    ZervaButton* retryButton = nullptr;
    cocos2d::ui::Button* leaveButton = nullptr;
    // What the last frame showed and saw of the worker's counters.
    float shownProgress = -1;
    bool sawComplete = false;
    bool failed = false;
    bool forced = false;
};
