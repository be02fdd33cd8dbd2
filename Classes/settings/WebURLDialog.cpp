/*
 * Lets the player pick or type the base address of the web server and stores it as an option. A
 * click on a listed address only copies it into the input. Nothing is stored until onSure() has
 * passed the text through baseAddress(): a refused text shows a toast and leaves the dialog open.
 */
#include "settings/WebURLDialog.h"

#include <new>
#include <vector>

#include "core/CoreSettings.h"
#include "core/CreateNode.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/CocosGUI.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr float kWidth = 800;
constexpr float kLine = 75;

// The height 37.5 is half a row of 75, which centres the button in the bottom row.
cocos2d::ui::Button* panelButton(const char* titleKey, float x) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               Widget::TextureResType::PLIST);
    button->setTitleFontSize(36);
    button->setTitleText(Utils::getString(titleKey));
    button->setPosition(Vec2(x, 37.5f));
    return button;
}

} // namespace

WebURLDialog* WebURLDialog::create() {
    return createNode<WebURLDialog>();
}

// Accepts a scheme and a host with an optional port, and returns them without surrounding blanks.
// One closing slash is dropped; of two, the remaining one is refused further down.
std::optional<std::string> WebURLDialog::baseAddress(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    const size_t last = text.find_last_not_of(" \t\r\n");
    std::string address = text.substr(first, last - first + 1);
    if (!address.empty() && address.back() == '/') address.pop_back();
    if (!UrlCodec::isSecureOrLoopback(address)) return std::nullopt;
    // The result is not tested, so isSecureOrLoopback() must let through only addresses that
    // contain "://".
    const size_t scheme = address.find("://");
    const std::string authority = address.substr(scheme + 3);
    // A leading colon would be a port without a host.
    if (authority.empty() || authority.front() == ':') return std::nullopt;
    for (unsigned char c : authority) {
        // Refuses a path, query, fragment or user name, and also blanks, control characters and
        // bytes outside ASCII.
        if (c <= ' ' || c >= 0x7f || c == '/' || c == '?' || c == '#' || c == '@' || c == '\\') return std::nullopt;
    }
    return address;
}

bool WebURLDialog::init() {
    if (!Dialog::init()) return false;
    // The deployment's own address, then its test servers.
    std::vector<std::string> addresses = {CoreSettings::getWebURL()};
    for (const std::string& test : CoreSettings::getTestWebURLs()) addresses.push_back(test);
    // Two extra rows hold the buttons and the input: three addresses give 5 * 75 = 375.
    const float height = static_cast<float>(addresses.size() + 2) * kLine;

    auto* layout = cocos2d::ui::Layout::create();
    layout->setContentSize(Size(kWidth, height));
    layout->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    layout->setBackGroundColor(cocos2d::Color3B::BLACK);
    layout->setBackGroundColorOpacity(235);
    panel = layout;

    input = TextInput::create(true);
    input->ignoreContentAdaptWithSize(false);
    input->setContentSize(Size(kWidth, 55));
    input->setFontSize(36);
    input->setAnchorPoint(Vec2(0.5f, 0.5f));
    input->setPosition(Vec2(kWidth / 2, 112.5f));
    layout->addChild(input);

    auto* cancel = panelButton("common_cancel", 200);
    cancel->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    layout->addChild(cancel);
    auto* sure = panelButton("common_sure", 600);
    sure->addClickEventListener([this](cocos2d::Ref*) { onSure(); });
    layout->addChild(sure);

    for (size_t i = 0; i < addresses.size(); ++i) {
        // A skipped address still uses up its index, so its row stays blank and the tags of the
        // others do not shift.
        if (addresses[i].empty()) continue;
        auto* text = cocos2d::ui::Text::create(addresses[i], "", 36);
        text->setTag(kFirstAddressTag + static_cast<int>(i));
        text->setTouchEnabled(true);
        text->setFocusEnabled(true);
        // The rows start above the lower two: index 1 lies at 150 + 75 + 37.5 = 262.5.
        text->setPosition(Vec2(kWidth / 2, 150 + kLine * static_cast<float>(i) + 37.5f));
        text->onFocusChanged = [text](Widget* lost, Widget* gained) {
            if (lost == text) text->setTextColor(cocos2d::Color4B::WHITE);
            if (gained == text) text->setTextColor(cocos2d::Color4B::GREEN);
        };
        // The click comes after init() has ended and the list is gone, so the listener needs its
        // own copy.
        const std::string address = addresses[i];
        text->addClickEventListener([this, address](cocos2d::Ref*) { input->setString(address); });
        layout->addChild(text);
    }
    setContent(layout);
    return true;
}

void WebURLDialog::onEnter() {
    Dialog::onEnter();
    // Null when the deployment's own address is empty, as no text then has this tag; the focus is
    // not moved in that case.
    if (auto* production = dynamic_cast<Widget*>(panel->getChildByTag(kFirstAddressTag))) {
        FocusManager::getInstance()->setFocus(production);
    }
}

void WebURLDialog::onSure() {
    const std::string text = input->getString();
    // baseAddress() would refuse blanks as well, but the player would be told that the address is
    // invalid, not that it is missing.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        ToastManager::showKey("hidemenu_web_url_not_empty");
        return;
    }
    const std::optional<std::string> address = baseAddress(text);
    if (!address) {
        ToastManager::showKey("hidemenu_web_url_invalid");
        return;
    }
    dismissLater(this);
    // Stores the trimmed address, not the text as typed.
    UserProfile::getInstance()->setOptionWebURL(*address);
}
