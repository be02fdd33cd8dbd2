/*
 * Builds a panel with a title bar by stacking DialogPanel's parts.
 */
#include "profile/TitledPanel.h"

#include "ui/DialogPanel.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

namespace video_panel {

cocos2d::ui::Layout* makeTitled(const cocos2d::Size& size, float titleBottom, const std::string& title) {
    cocos2d::ui::Layout* panel = DialogPanel::makePanel(size);
    const cocos2d::Size bar(size.width, DialogPanel::kTitleHeight);
    cocos2d::ui::ImageView* barImage = DialogPanel::ninePatch("dialog_title_background.png", bar);
    barImage->setPosition(cocos2d::Vec2(0, titleBottom));
    panel->addChild(barImage);
    // Shares the bar's size and position, and is added after it: children of equal order draw in
    // the order added, so the title lies over the bar.
    cocos2d::ui::Text* text = DialogPanel::makeText(DialogPanel::kTagTitle, bar, cocos2d::Vec2(0, titleBottom));
    text->setString(title);
    panel->addChild(text);
    return panel;
}

}  // namespace video_panel
