/*
 * Offers the choice between a fast test and a test of all regions. init builds both columns, then
 * counts the regions that have an average to decide which button gets the focus and whether the
 * fast one can be used. Each button leads to a dialog of its own and dismisses this one: the fast
 * test starts at once, the full one only after a confirmation.
 */
#include "speedtest/SpeedTestSelectDialog.h"

#include <algorithm>
#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedAllTestDialog.h"
#include "speedtest/SpeedIntelligentDialog.h"
#include "speedtest/SpeedTestPanel.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kPadB = 1005;
constexpr int kFromTheChoice = 0;
const cocos2d::Color3B kDisabledTitle(0x6F, 0x76, 0x80);
const cocos2d::Color3B kReasonColour(0xE6, 0xA2, 0x3C);

void addTips(cocos2d::Node* panel, const std::string& text, float x) {
    auto* tips = cocos2d::ui::Text::create(text, "", 36);
    // Turned off first, or the text would keep its own size instead of the box. Centred on x, the
    // two boxes span 80 to 470 and 630 to 1020, so the columns stay apart.
    tips->ignoreContentAdaptWithSize(false);
    tips->setContentSize(Size(390, 85));
    tips->setTextAreaSize(Size(390, 85));
    tips->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    tips->setPosition(Vec2(x, 250));
    panel->addChild(tips);
}

void addPicture(cocos2d::Node* panel, const std::string& file, float x) {
    auto* picture = cocos2d::ui::ImageView::create(file);
    picture->setPosition(Vec2(x, 430));
    panel->addChild(picture);
}

}  // namespace

SpeedTestSelectDialog* SpeedTestSelectDialog::create(int mode) {
    return createNode<SpeedTestSelectDialog>(mode);
}

bool SpeedTestSelectDialog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({kPadB});
    setShadeType(kShadePicture);

    SpeedTestPanel* panel = SpeedTestPanel::create();
    if (!panel) return false;
    panel->setTitle(Utils::getString("speed_test_one_key"));
    addPicture(panel, "image/speed_fast_test.png", 275);
    addPicture(panel, "image/speed_all_test.png", 825);
    addTips(panel, Utils::getString("speed_test_one_key_tips1"), 275);
    addTips(panel, Utils::getString("speed_test_one_key_tips2"), 825);
    fastButton = panel->addButton(Utils::getString("speed_test_fast"), Vec2(275, 150), SpeedTestPanel::Focus::None,
                                  [this] { startFast(); });
    fastButton->loadTextureDisabled("button_disenable.png", cocos2d::ui::Widget::TextureResType::PLIST);
    fullButton = panel->addButton(Utils::getString("speed_test_all"), Vec2(825, 150), SpeedTestPanel::Focus::None,
                                  [this] { confirmFull(); });
    setContent(panel);

    // The fast test picks among regions the service has averages for.
    const std::vector<ptc::Region> regions = RegionManager::getInstance()->regions();
    const auto averaged = std::count_if(regions.begin(), regions.end(), [](const ptc::Region& region) {
        return region.avg_speed_test().avg_kbps() > 0;
    });
    // Both buttons were added with Focus::None because the choice depends on this count. Exactly
    // kFastTestRegions is enough, and an empty list counts as 0.
    if (averaged >= kFastTestRegions) {
        panel->showFocus(fastButton);
    } else {
        // The same picture was loaded for the disabled state above, so the plate looks alike in
        // either state.
        fastButton->loadTextureNormal("button_disenable.png", cocos2d::ui::Widget::TextureResType::PLIST);
        fastButton->setEnabled(false);
        // A button that takes no click says so: its title dims with its
        // plate, and the line under it says why.
        fastButton->setTitleColor(kDisabledTitle);
        // Centred under its button, whose plate is 128 high and reaches down to y 86.
        fastReason = cocos2d::ui::Text::create(Utils::getString("speed_test_fast_unavailable"), "", 26);
        fastReason->setTextColor(cocos2d::Color4B(kReasonColour));
        fastReason->setPosition(Vec2(275, 50));
        panel->addChild(fastReason);
        panel->showFocus(fullButton);
    }
    return true;
}

// Closes the choice even when the test dialog could not be made.
void SpeedTestSelectDialog::startFast() {
    if (SpeedIntelligentDialog* test = SpeedIntelligentDialog::create(nullptr, SpeedIntelligentDialog::kKindChoice)) {
        test->show();
    }
    dismiss();
}

void SpeedTestSelectDialog::confirmFull() {
    DialogMessage* confirm = DialogMessage::create(nullptr);
    if (!confirm) return;
    confirm->setMessage(Utils::getString("speed_test_all_tips"));
    confirm->addButton(Utils::getString("common_cancel"), false);
    // Copied because this dialog is dismissed below, before the button can be clicked: the closure
    // must not reach for this.
    const int testMode = mode;
    confirm->addButton(
        Utils::getString("common_sure"),
        [confirm, testMode](cocos2d::Ref*) {
            // The list as it stands now: a test may have changed it meanwhile.
            if (SpeedAllTestDialog* test =
                    SpeedAllTestDialog::create(RegionManager::getInstance()->regions(), testMode, nullptr)) {
                test->show();
            }
            confirm->dismiss();
        },
        true);
    confirm->show();
    // The choice goes as soon as the question is up, so cancelling does not lead back to it.
    dismiss();
}
