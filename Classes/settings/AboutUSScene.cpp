#include "settings/AboutUSScene.h"

#include <new>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "platform/CCGLView.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "settings/AgreementScene.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"

using cocos2d::Size;
using cocos2d::Vec2;

AboutUSScene* AboutUSScene::create() {
    return createNode<AboutUSScene>();
}

AboutUSScene::~AboutUSScene() = default;

bool AboutUSScene::init() {
    if (!ZervaScene::init()) return false;
    const Size design = cocos2d::Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
    const Vec2 centre(design.width / 2, design.height / 2);

    for (const char* file : {"image/aboutus_bg.webp",
                             Utils::isTvBoxChannel() ? "image/pindrel_aboutus_content.png" : "image/aboutus_content.png"}) {
        auto* picture = cocos2d::ui::ImageView::create(file);
        picture->ignoreContentAdaptWithSize(false);
        picture->setContentSize(design);
        picture->setPosition(centre);
        addChild(picture);
    }

    page_header::add(this, Utils::getString("aboutus_title"));
    page_header::addKeyHints(this, {1004, 1005, 1016});

    auto* version = cocos2d::ui::Text::create(Global::getVersionName(), "", 40);
    version->setTextColor(cocos2d::Color4B(35, 170, 55, 255));
    version->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    version->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    version->setPosition(Vec2(1357, 840));
    addChild(version);

    agreementButton =
        cocos2d::ui::Button::create("image/aboutus_agreement_normal.png", "image/aboutus_agreement_press.png", "");
    agreementButton->setPosition(centre);
    agreementButton->addClickEventListener([](cocos2d::Ref*) {
        if (auto* page = AgreementScene::create()) cocos2d::Director::getInstance()->pushScene(page);
    });
    addChild(agreementButton);

    setBackEnabled(true);
    Utils::reportAction(46, "");
    return true;
}

void AboutUSScene::onEnter() {
    ZervaScene::onEnter();
    FocusManager::setFocus(agreementButton);
}
