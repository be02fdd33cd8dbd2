#include "settings/UpdateFileDialog.h"

#include <new>
#include <utility>

#include "base/CCDirector.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "settings/UpdateDialogFrame.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"
#include "ui/ZervaScene.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

// The path in the green of a focused button's title: the one thing here
// the player has to find again.
const cocos2d::Color3B kPathColour(0x5C, 0xD6, 0x7E);

} // namespace

UpdateFileDialog* UpdateFileDialog::create(cocos2d::Node* parent) { return createNode<UpdateFileDialog>(parent); }

void UpdateFileDialog::tell(const std::string& path) {
    auto* notice = create(nullptr);
    if (!notice) {
        // Not even the notice: the file stays where it is, and the client
        // has nothing more to do for the update.
        cocos2d::Director::getInstance()->end();
        return;
    }
    notice->setShadeType(Dialog::kShadePicture);
    notice->setPath(path);
    notice->show();
}

UpdateFileDialog::~UpdateFileDialog() = default;

bool UpdateFileDialog::init() {
    if (!Dialog::init()) return false;
    using namespace UpdateDialogFrame;
    auto* content = build(this, "checkupdate_filedialog_title");
    tipText = addText(content, Size(1000, 77), centre() + Vec2(0, 200), false, kBodyFontSize);
    tipText->setString(Utils::getString("checkupdate_filedialog_tip"));
    // A long path breaks anywhere across its lines.
    pathText = addText(content, Size(1000, 200), centre() + Vec2(0, 40), false, kBodyFontSize);
    pathText->setTextColor(cocos2d::Color4B(kPathColour));
    closeText = addText(content, Size(1000, 77), centre() + Vec2(0, -140), false, kBodyFontSize);
    closeText->setString(Utils::getString("checkupdate_filedialog_close"));
    confirmButton = makeButton(Utils::getString("common_sure"));
    confirmButton->setPosition(centre() - Vec2(0, 300));
    confirmButton->addClickEventListener([this](cocos2d::Ref*) { closeFromOwnButton(this); });
    content->addChild(confirmButton);
    // The notice comes by itself as the download ends, its 确定 where the
    // progress's 稍后再说 stood, and every way out of it ends the client: a
    // click, key or pad press meant for the progress is not its.
    guardButton(confirmButton);
    // Every way out is the button's: the notice goes, and the client with it.
    // A stray touch beside it is no way out.
    setDismissOnTouchOutside(false);
    setDismissOnBack(false);
    listenForOwnBackKeys();
    setDismissCallback([](Dialog*) {
        cocos2d::Director::getInstance()->end();
        return true;
    });
    return true;
}

void UpdateFileDialog::listenForOwnBackKeys() {
    // Escape and B close the notice as its button does, but only when they
    // went down while it stood settled: a release of a back key pressed on
    // the progress (its 稍后再说), or one pressed as the notice came, is not
    // the player's answer to this notice.
    auto* keys = cocos2d::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        if (key == cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE && !isSettling()) escapeDown = true;
    };
    keys->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        if (key != cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE) return;
        event->stopPropagation();
        if (std::exchange(escapeDown, false)) UpdateDialogFrame::closeFromOwnButton(this);
    };
    setKeyboardListener(keys);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == ZervaScene::kKeyB && !isSettling()) padBackDown = true;
    };
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (key != ZervaScene::kKeyB) return;
        event->stopPropagation();
        if (std::exchange(padBackDown, false)) UpdateDialogFrame::closeFromOwnButton(this);
    };
    setControllerListener(pad);
}

void UpdateFileDialog::setPath(const std::string& path) { pathText->setString(path); }

void UpdateFileDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(confirmButton);
}
