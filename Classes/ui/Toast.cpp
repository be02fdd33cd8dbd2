#include "ui/Toast.h"

#include "core/CreateNode.h"
#include "platform/System.h"
#include "ui/ToastManager.h"
#include "ui/UIText.h"

#include <glog/logging.h>

#include <new>

Toast* Toast::create() {
    return createNode<Toast>();
}

bool Toast::init() {
    if (!ImageView::init()) {
        return false;
    }
    ignoreContentAdaptWithSize(false);
    setContentSize(cocos2d::Size(100, 500));
    loadTexture("zerva_tips_background.png", TextureResType::PLIST);
    setScale9Enabled(true);
    setAnchorPoint(cocos2d::Vec2(0.5f, 0.0f));
    setPosition(cocos2d::Vec2(960, 100));
    return true;
}

Toast* Toast::setText(const std::string& text) {
    auto* label = dynamic_cast<cocos2d::ui::Text*>(getChildByTag(kTextTag));
    if (!label) {
        label = cocos2d::ui::Text::create();
        label->setAnchorPoint(cocos2d::Vec2(0.0f, 0.5f));
        label->setColor(cocos2d::Color3B(255, 255, 255));
        label->setOpacity(255);
        label->setFontSize(30);
        label->setTag(kTextTag);
        addChild(label);
    }
    label->setString(text);
    const cocos2d::Size textSize = label->getContentSize();
    setContentSize(cocos2d::Size(textSize.width + 50, textSize.height + 50));
    label->setPosition(cocos2d::Vec2(25, getContentSize().height / 2));
    LOG(INFO) << "Toast:" << System::utf8ToAnsi(text);
    return this;
}

void Toast::show() { show(kDefaultDisplayTime); }

void Toast::show(int milliseconds) {
    displayTime = milliseconds;
    ToastManager::getInstance()->show(this);
}
