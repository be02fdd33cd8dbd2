// The WeChat sign-in of the login panel: the service's WeChat sign-in page
// as a QR code to scan, and a button that opens the same page in the
// browser. Showing it starts a sign-in attempt with a fresh state; the page
// hands the result to the local HTTP server, which lets through only the
// answer carrying that state, once. Closing the dialog ends the attempt.
#pragma once

#include <functional>
#include <string>

#include "core/CreateNode.h"
#include "ui/BigDialog.h"
#include "ui/QrCodeImage.h"
#include "ui/WidgetsForward.h"

class WechatQrDialog : public BigDialog {
public:
    static constexpr const char* kPictureKey = "wechat_login_qrcode";
    static constexpr int kModulePixels = 8;
    static constexpr int kQuietModules = 4;

    // `loginUrl`: the configured https sign-in page. Null for an empty address.
    static WechatQrDialog* create(cocos2d::Node* parent, const std::string& loginUrl);

    bool init() override;

    // The sign-in page with the attempt's state and the local server's port.
    static std::string addressFor(const std::string& loginUrl, const std::string& state, int port);
    static QrCodeImage::Options qrOptions();

    // What the QR code says (and the browser button opens).
    const std::string& getAddress() const { return address; }
    const QrCodeImage::Picture& getPicture() const { return picture; }
    cocos2d::ui::ImageView* getCodeView() const { return codeView; }
    cocos2d::ui::Button* getBrowserButton() const { return browserButton; }

    // Runs once the dialog has closed, whatever closed it.
    void setClosedCallback(std::function<void()> callback) { closed = std::move(callback); }

private:
    friend struct ::CreateNodeAccess;
    WechatQrDialog(cocos2d::Node* parent, std::string url) : BigDialog(parent), loginUrl(std::move(url)) {}

    std::string loginUrl;
    std::string address;
    QrCodeImage::Picture picture;
    cocos2d::ui::ImageView* codeView = nullptr;
    cocos2d::ui::Button* browserButton = nullptr;
    std::function<void()> closed;
};
