#include "settings/AdvSetTypeLayer.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/CHorizRollLayer.h"
#include "ui/CocosGUI.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

AdvSetTypeLayer* AdvSetTypeLayer::create(std::string title, std::vector<HorizRollItem*> records) {
    return createNode<AdvSetTypeLayer>(std::move(title), std::move(records));
}

bool AdvSetTypeLayer::init() {
    if (!cocos2d::ui::Layout::init()) return false;

    titleText = cocos2d::ui::Text::create("", "", 36);
    titleText->setTextColor(cocos2d::Color4B::WHITE);
    titleText->setAnchorPoint(Vec2::ZERO);
    titleText->setVisible(false);
    addChild(titleText);

    background = cocos2d::ui::ImageView::create("advset_item_bk.png", Widget::TextureResType::PLIST);
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setAnchorPoint(Vec2(0, 1));
    addChild(background);

    if (records.empty()) return true;

    // Placed bottom-up so that the first record ends on top.
    const int count = static_cast<int>(records.size());
    int placed = 0;
    for (int i = count - 1; i >= 0; --i, ++placed) {
        HorizRollItem* record = records[static_cast<size_t>(i)];
        auto* row = CHorizRollLayer::create();
        row->setAnchorPoint(Vec2::ZERO);
        row->setItem(record);
        row->setContentSize(Size(kRowWidth, kRowHeight));
        row->setTag(i);
        row->setPosition(Vec2(kRowX, kRowHeight * static_cast<float>(placed)));
        if (auto click = record->getOnClick()) row->addClickEventListener(click);
        addChild(row);
        row->scrollTo(record->getSelectedIndex());
        if (i > 0) {
            auto* separator = cocos2d::ui::ImageView::create("gamedetail_rank_line.png", Widget::TextureResType::PLIST);
            separator->setScale9Enabled(true);
            separator->ignoreContentAdaptWithSize(false);
            separator->setContentSize(Size(1311, 2));
            separator->setAnchorPoint(Vec2(0.5f, 0));
            separator->setPosition(Vec2(kSeparatorX, kRowHeight * static_cast<float>(placed + 1)));
            addChild(separator);
        }
    }

    const float height = kRowHeight * static_cast<float>(count);
    titleText->setPosition(Vec2(kRowX, height + 40));
    titleText->setVisible(true);
    titleText->setString(title);
    background->setContentSize(Size(kPanelWidth, height));
    background->setPosition(Vec2(kRowX, height + 2));
    setContentSize(Size(kPanelWidth, height + kExtraHeight));
    return true;
}

void AdvSetTypeLayer::resetToDefaults() {
    for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i) {
        if (auto* row = dynamic_cast<CHorizRollLayer*>(getChildByTag(i))) {
            row->scrollTo(records[static_cast<size_t>(i)]->getDefaultIndex());
        }
    }
}
