/*
 * Shows a delivery address read-only, with name, phone and address line, and one button that leads
 * to changing it. The response is handed over at creation, init() fills the labels from it, and
 * onEdit() passes the same response on to the change dialog before closing this one.
 */
#include "userinfo/ModifyAddressDialog.h"

#include <new>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "userinfo/EditDialogFrame.h"
#include "userinfo/UserInfoChangeAddDialog.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr int kKeyB = 1005;
}

ModifyAddressDialog* ModifyAddressDialog::create(cocos2d::Node* parent, ptc::getAddressConfig::response response) {
    return createNode<ModifyAddressDialog>(parent, std::move(response));
}

// Joins the four parts with single spaces. An empty part keeps its separator, so "A", "", "C", "D"
// gives two spaces between A and C.
std::string ModifyAddressDialog::addressLine(const ptc::user_address_entity& user) {
    return Utils::format("%s %s %s %s", user.province().c_str(), user.city().c_str(), user.area().c_str(),
                         user.detail().c_str());
}

bool ModifyAddressDialog::init() {
    if (!Dialog::init()) return false;
    setDismissOnBack(true);
    setDismissOnTouchOutside(true);
    setBackKeys({kKeyB});
    setShadeType(kShadePicture);

    // The title bar spans the full width and ends at 683 + 77 = 760, 26 below the frame's top.
    panel = edit_dialog::makeFrame(Size(1149, 786), "userinfo_nodify_add_lab", Vec2(0, 683), Size(1149, 77));
    setContent(panel);
    const ptc::user_address_entity& user = address.content().user();
    using edit_dialog::addLabel;
    // Captions are anchored at their right edge, x 363, and values at their left, x 377, so the
    // gap stays 14 however long a translated caption is.
    addLabel(panel, Utils::getString("userinfo_consignee_name_lab"), 36, Vec2(1, 0), Vec2(363, 546), edit_dialog::kGrey);
    nameText = addLabel(panel, user.name(), 36, Vec2::ZERO, Vec2(377, 546));
    addLabel(panel, Utils::getString("userinfo_consigneephone_lab"), 36, Vec2(1, 0), Vec2(363, 486),
             edit_dialog::kGrey);
    phoneText = addLabel(panel, user.phone(), 36, Vec2::ZERO, Vec2(377, 486));
    addLabel(panel, Utils::getString("userinfo_consigneeaddress_lab"), 36, Vec2(1, 0), Vec2(363, 425),
             edit_dialog::kGrey);
    // Anchored at its top so that further lines grow downwards; 461 is the caption's 425 plus the
    // font size of 36.
    addressText = addLabel(panel, addressLine(user), 36, Vec2(0, 1), Vec2(377, 461));
    // A fixed box makes a long address wrap within 626 units instead of running on in one line
    // past the frame.
    addressText->ignoreContentAdaptWithSize(false);
    addressText->setContentSize(Size(626, 160));
    addressText->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    addressText->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);

    editButton = edit_dialog::addPictureButton(panel, "gamevideo_edit_lab", 36, Vec2(0.5f, 0), Vec2(574.5f, 92),
                                               [this](cocos2d::Ref*) { onEdit(); });
    FocusManager::setFocus(editButton);
    return true;
}

void ModifyAddressDialog::onEnter() {
    Dialog::onEnter();
    // init() chose the focus before the dialog was on stage; setting the current widget again
    // repeats that now that the dialog has entered.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void ModifyAddressDialog::onEdit() {
    // The parent is the running scene, not this dialog, so the new dialog does not go away with
    // this one.
    auto* change = UserInfoChangeAddDialog::create(cocos2d::Director::getInstance()->getRunningScene(), address);
    // Without a change dialog this one stays open, so the user is not left with neither.
    if (!change) return;
    change->setShadeType(kShadePicture);
    change->setDismissOnTouchOutside(true);
    change->show();
    // This runs inside editButton's own click, so the dialog must outlive the handler.
    edit_dialog::closeSoon(this);
}
