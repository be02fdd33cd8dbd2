/*
 * Builds the tool menu of the layout editor as a strip of square buttons and carries out the
 * choice the user clicks. A table in init() pairs each button with a handler, and the strip's
 * place is worked out last, from its final width and the control being edited. The handlers open
 * another dialog or put a question, whose confirming answers send events through vgc_editor::send.
 * The mode decides how an edit ends: 0 is the editor page, which is also told to exit, while 1 is
 * an edit inside a game, which stays open.
 */
#include "vgc/PencilMenuDialog.h"

#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "ui/ToastManager.h"
#include "vgc/CustomVGCSaveDialog.h"
#include "vgc/CustomVirtualGameControllerManagement.h"
#include "vgc/FuncationalControl.h"
#include "vgc/EditorDialogs.h"
#include "vgc/HiddenWidgetControlDialog.h"
#include "vgc/SensitivityDialog.h"
#include "vgc/VirtualGameControllerCustomScene.h"
#include "vgc/moreSettingDialog.h"

#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "ui/UIText.h"

#include <algorithm>
#include <cmath>
#include <new>

USING_NS_CC;
using cocos2d::ui::VirtualGameController;

namespace {

// Background names given with this type are looked up as frames of a loaded sprite sheet, not as
// files on disk.
constexpr auto kSheet = ui::Widget::TextureResType::PLIST;

} // namespace

PencilMenuButtonLayout* PencilMenuButtonLayout::create(std::string title, std::string imagePath) {
    return createNode<PencilMenuButtonLayout>(std::move(title), std::move(imagePath));
}

// Builds the button from the two strings the constructor stored. All positions are fixed for a
// side of 250, so x = 125 is the horizontal centre; a change of kSide needs new numbers here.
bool PencilMenuButtonLayout::init() {
    if (!Layout::init()) return false;
    // A Layout takes no touches by default, and without this the click listener added by the menu
    // would not fire.
    setTouchEnabled(true);
    setBackGroundImage("game_menu_button_background.png", kSheet);
    setBackGroundImageScale9Enabled(true);
    // Only the 2 x 2 patch that starts 40 pixels in from the corner is stretched, so the rounded
    // border keeps its shape at any size.
    setBackGroundImageCapInsets(Rect(40, 40, 2, 2));
    setContentSize(Size(kSide, kSide));
    auto* label = ui::Text::create(title, "", 30);
    label->setName("title");
    label->setPosition(Vec2(125, 69));
    addChild(label);
    // A picture that yields no sprite is left out; the button still works with its title alone.
    if (auto* picture = Sprite::create(imagePath)) {
        picture->setPosition(Vec2(125, 151));
        addChild(picture);
    }
    return true;
}

PencilMenuDialog* PencilMenuDialog::create(VirtualGameController* controller, int mode,
                                           VirtualGameControllerSettings settings) {
    return createNode<PencilMenuDialog>(controller, mode, settings);
}

// Gives the centre of the strip. The lower place mirrors the upper one about the screen's middle:
// 1080 - 790 = 290. With a panel 231 high, the upper place covers y from 674.5 to 905.5 and the
// lower one from 174.5 to 405.5.
Vec2 PencilMenuDialog::menuPlace(const Size& panel) const {
    // Over the top of the screen, unless the control being edited stands
    // there: then the strip goes as far below the middle, so the user still
    // sees what the menu's choices will change.
    const Vec2 upper(960, 790);
    const Vec2 lower(960, 1080 - upper.y);
    FuncationalControl* frame = controller->getEditFrame();
    // A frame that is missing, invisible or without a parent marks no control on screen, so there
    // is nothing to keep clear of.
    if (!frame || !frame->isVisible() || !frame->getParent()) return upper;
    const Vec2 low = frame->convertToWorldSpace(Vec2::ZERO);
    const Vec2 high = frame->convertToWorldSpace(Vec2(frame->getContentSize()));
    // The two converted corners may come out in either order if a parent is flipped, so the
    // smaller coordinate becomes the origin and the size is taken as an absolute value.
    const Rect edited(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                      std::abs(high.y - low.y));
    auto at = [&panel](const Vec2& centre) {
        return Rect(centre.x - panel.width / 2, centre.y - panel.height / 2, panel.width, panel.height);
    };
    // The strip moves only if that helps: a control tall enough to touch both places leaves it at
    // the upper one.
    if (!edited.intersectsRect(at(upper)) || edited.intersectsRect(at(lower))) return upper;
    return lower;
}

bool PencilMenuDialog::init() {
    // The controller is checked first because the table below reads its hidden map at once.
    if (!controller || !Dialog::init()) return false;
    auto* panel = ui::Layout::create();
    panel->setBackGroundImage("game_touch_menu_background.png", kSheet);
    panel->setBackGroundImageScale9Enabled(true);
    setContent(panel);

    struct Choice {
        bool shown;
        const char* titleKey;
        const char* image;
        void (PencilMenuDialog::*onClick)();
    };
    // Table order is the order from left to right. Restore appears only if some control is hidden
    // and sensitivity only in touch mode, so the strip has four to six buttons.
    const Choice choices[] = {
        {!controller->getHiddenMap().empty(), "virtual_controller_restore_button", "vgc/game_controller_restore.png",
         &PencilMenuDialog::restore},
        {settings.isTouchMode, "virtual_controller_sensitivity", "vgc/game_controller_sensitivity.png",
         &PencilMenuDialog::openSensitivity},
        {true, "virtual_controller_opacity_button", "vgc/game_controller_more.png", &PencilMenuDialog::openMoreSettings},
        {true, "virtual_controller_default_button", "vgc/game_controller_default.png", &PencilMenuDialog::askDefault},
        {true, "virtual_controller_cancel_button", "vgc/game_controller_cancel.png", &PencilMenuDialog::askAbandon},
        {true, "virtual_controller_save_button", "vgc/game_controller_save.png", &PencilMenuDialog::askSave},
    };
    for (const Choice& choice : choices) {
        if (!choice.shown) continue;
        auto* button = PencilMenuButtonLayout::create(Utils::getString(choice.titleKey), choice.image);
        if (!button) return false;
        button->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        // The handler is copied into the closure because the table is a local array that is gone
        // when init() returns.
        button->addClickEventListener([this, onClick = choice.onClick](Ref*) { (this->*onClick)(); });
        // The vector holds plain pointers for layout and lookup; the panel owns the buttons as its
        // children.
        buttons.push_back(button);
        panel->addChild(button);
    }
    // The width follows the buttons really shown: four give 4 * 205 + 25 = 845, six give 1255. It
    // must be set before menuPlace() is asked, which tests this size against the edited control.
    panel->setContentSize(Size(buttons.size() * kButtonStep + 25, kPanelHeight));
    // Counting shown buttons leaves no gap for a skipped choice. The centres are at 115, 320, 525
    // and so on; with a side of 250 and a step of 205, neighbours overlap by 45.
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->setPosition(Vec2(115 + kButtonStep * i, 115));
    panel->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    panel->setPosition(menuPlace(panel->getContentSize()));

    // Keeps this menu's copy of the settings in step with opacity changes, so a dialog opened from
    // here later starts from the current value. The listener is tied to this node and goes with
    // it, which is why it can capture this.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(VirtualGameController::kEventOpacity,
                                    [this](EventCustom* event) {
                                        if (auto* percent = static_cast<float*>(event->getUserData()))
                                            settings.opacityPercent = *percent;
                                    }),
        this);
    return true;
}

void PencilMenuDialog::restore() {
    System::sendAnalyticsEvent("VirtualReStore");
    if (auto* dialog = HiddenWidgetControlDialog::create(controller.get(), settings)) dialog->show();
    vgc_editor::close(this);
}

void PencilMenuDialog::openSensitivity() {
    if (auto* dialog = SensitivityDialog::create(settings)) dialog->show();
    vgc_editor::close(this);
}

void PencilMenuDialog::openMoreSettings() {
    if (auto* dialog = moreSettingDialog::create(this)) dialog->show();
    vgc_editor::close(this);
}

void PencilMenuDialog::askDefault() {
    System::sendAnalyticsEvent("VirtualToDefault");
    // The question may outlive this menu; it carries what it needs.
    RefPtr<PencilMenuDialog> menu(this);
    vgc_editor::ask(Utils::getString("virtual_controller_default_warning"), {"common_cancel", false, {}},
                    {"common_sure", true, [menu] {
                         // The event goes out before the fresh menu is made, since that menu's
                         // init() reads the controller's hidden map to decide whether to offer
                         // restore.
                         vgc_editor::send(VirtualGameController::kEventDefault);
                         // A fresh menu, so the sensitivity button and the
                         // settings follow the default layout.
                         if (auto* fresh = PencilMenuDialog::create(menu->getController(), menu->getMode(),
                                                                    VirtualGameControllerSettings()))
                             fresh->show();
                         vgc_editor::close(menu.get());
                     }});
}

void PencilMenuDialog::askAbandon() {
    RefPtr<PencilMenuDialog> menu(this);
    vgc_editor::ask(Utils::getString("virtual_controller_cancel_warning"), {"common_cancel", false, {}},
                    {"common_sure", true, [menu] {
                         Utils::reportAction(kAbandonAction, "");
                         vgc_editor::send(VirtualGameController::kEventDirty);
                         vgc_editor::send(VirtualGameController::kEventPrevious);
                         vgc_editor::send(VirtualGameController::kEventNormal);
                         // Only the editor page has a page to leave; an edit inside a game ends
                         // with the events above.
                         if (menu->getMode() == 0) vgc_editor::send(VirtualGameControllerCustomScene::kEventExit);
                         vgc_editor::close(menu.get());
                     }});
}

void PencilMenuDialog::askSave() {
    System::sendAnalyticsEvent("VirtualSaveConfig");
    // Any other mode gets no question and the menu stays open.
    if (mode != 0 && mode != 1) return;
    RefPtr<PencilMenuDialog> menu(this);
    vgc_editor::Answer saveAs{"virtual_controller_save_as", false, [menu] {
                                  if (auto* dialog = CustomVGCSaveDialog::create()) dialog->show();
                                  vgc_editor::close(menu.get());
                              }};
    // Save is the marked answer only on the editor page. Each closure holds its own reference to
    // the menu, so the mode can still be read when the answer comes.
    vgc_editor::Answer save{"virtual_controller_save", mode == 0, [menu] {
                                vgc_editor::send(VirtualGameController::kEventSave);
                                vgc_editor::send(VirtualGameController::kEventNormal);
                                if (menu->getMode() == 0) {
                                    // The editor page toasts as it closes.
                                    vgc_editor::send(VirtualGameControllerCustomScene::kEventExitAfterSave);
                                } else {
                                    ToastManager::showKey("game_vgc_save_success");
                                }
                                vgc_editor::close(menu.get());
                            }};
    const std::string message =
        mode == 0 ? Utils::formatLocalized("virtual_controller_save_and_exit_warning",
                                           CustomVirtualGameControllerManagement::currentName().c_str())
                  : Utils::getString("soft_controller_management_save_warning");
    // Saving writes over the layout in use: in a game neither answer is lit;
    // on the editor page the save that leaves it is, as it is marked.
    vgc_editor::ask(message, std::move(saveAs), std::move(save), vgc_editor::Unmarked::kLightNone);
}
