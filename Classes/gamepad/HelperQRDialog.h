#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "ui/Dialog.h"
#include "ui/QrCodeImage.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class EventListenerCustom;
} // namespace cocos2d

// The QR code a phone scans to reach this client's phone server: the
// service's phone-helper page with the server's address, the client's name
// and the pairing code after it. The picture is drawn on a thread of the
// dialog's own; a spent pairing code is redrawn while the dialog is open.
class HelperQRDialog : public Dialog {
public:
    static constexpr const char* kPictureKey = "helperqr_qrcode";
    static constexpr const char* kPictureEvent = "helperqrdialog_event_qrcode";
    // What a version-5 symbol at level M holds in byte mode.
    static constexpr size_t kMaxTextBytes = 84;
    static constexpr int kQrVersion = 5;
    static constexpr int kModulePixels = 16;
    static constexpr int kQuietModules = 4;

    static HelperQRDialog* create(cocos2d::Node* parent);

    // "http://" + helper host + "/?p=ZervaGame#a_b_c_d#port#name": the
    // server's address as the phone app reads it.
    static std::string phoneAddress();
    // The address with the current pairing code: the text of the symbol.
    static std::string qrText();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The last picture drawn (empty until one is) and its text.
    const QrCodeImage::Picture& getPicture() const { return picture; }
    cocos2d::ui::ImageView* getPictureView() const { return view; }
    cocos2d::ui::Button* getConfirmButton() const { return confirm; }
    int getGenerationCount() const { return generations; }

private:
    friend struct CreateNodeAccess;
    explicit HelperQRDialog(cocos2d::Node* parent) : Dialog(parent) {}
    ~HelperQRDialog() override;

    void generateQrCode();
    void showQrCode();

    cocos2d::ui::ImageView* view = nullptr;
    cocos2d::ui::Button* confirm = nullptr;
    std::thread generator;
    QrCodeImage::Picture picture;
    std::string pictureText;
    int generations = 0;
    // Cleared by the destructor; a picture that arrives later is dropped.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    cocos2d::EventListenerCustom* pictureListener = nullptr;
    cocos2d::EventListenerCustom* codeListener = nullptr;
};
