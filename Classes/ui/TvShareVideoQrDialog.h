#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

// A link shown as a QR code a phone can scan, with a title and an OK button.
// The code is drawn on the dialog's own worker thread (version 10, level M,
// 8-bit data, a quiet zone of 4 modules, 16 pixels a module, a 1-bit PNG)
// and registered in the engine's caches under a key of its own; a dialog
// handed a ready picture loads that instead. Invitation and shop uses add
// tip lines above and below the code.
class TvShareVideoQrDialog : public Dialog {
public:
    static constexpr int kQrVersion = 10;
    static constexpr int kQuietModules = 4;
    static constexpr int kModulePixels = 16;
    static constexpr float kQrSide = 370;
    static constexpr int kTagTitle = 1;

    // The title is "myvideo_sharedialog_title", no ready picture.
    static TvShareVideoQrDialog* create(cocos2d::Node* parent, std::string link);
    // A ready QR picture (pictureUrl) is shown instead of encoding the link.
    static TvShareVideoQrDialog* create(cocos2d::Node* parent, std::string link, std::string title,
                                        std::string pictureUrl);

    ~TvShareVideoQrDialog() override;
    bool init() override;
    void onEnter() override;

    // After create, before show.
    void setInviteCode(std::string code);
    void setTopTips(std::string text);
    // Also makes the picture open the link in the browser when clicked.
    void setBottomTips(std::string text);

    const std::string& getLink() const { return link; }
    const std::string& getTitleText() const { return title; }
    const std::string& getPictureUrl() const { return pictureUrl; }
    const std::string& getTopTips() const { return topTips; }
    const std::string& getBottomTips() const { return bottomTips; }
    const std::string& getInviteCode() const { return inviteCode; }
    const std::string& getImageKey() const { return imageKey; }
    // The drawn picture's PNG bytes; empty until the worker has drawn it
    // (and for good when the link does not fit the symbol).
    const std::vector<unsigned char>& getPng() const { return png; }
    bool workerStarted() const { return worker.joinable(); }
    // True once the worker has finished, with or without a picture.
    bool encodingDone() const { return done && done->load(); }
    AnyImageView* getQrView() const { return qrView; }
    cocos2d::ui::Button* getOkButton() const { return okButton; }

    // How many dialogs have a worker that has not been joined (tests).
    static int liveWorkers();

private:
    friend struct CreateNodeAccess;
    TvShareVideoQrDialog(cocos2d::Node* parent, std::string link, std::string title, std::string pictureUrl)
        : Dialog(parent), title(std::move(title)), pictureUrl(std::move(pictureUrl)), link(std::move(link)) {}

    void generateQrCode();
    void showPicture(bool fresh);
    cocos2d::ui::Text* addTip(const std::string& text, bool above);

    std::string title;
    std::string imageKey;
    std::string pictureUrl;
    cocos2d::ui::ImageView* contentNode = nullptr;
    std::string link;
    std::thread worker;
    AnyImageView* qrView = nullptr;
    cocos2d::ui::Button* okButton = nullptr;
    std::vector<unsigned char> png;

    std::string inviteCode;
    std::string topTips;
    std::string bottomTips;
    // Set by the worker as its last act; read by the UI thread.
    std::shared_ptr<std::atomic<bool>> done;
    // Cleared by the destructor: a display step posted by the worker then
    // finds no dialog.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
};
