/*
 * Asks for a layout name and uses it to add a default layout, rename an existing one or save under
 * a new name. The title doubles as the choice of job: confirm compares the label's text with the
 * translated titles, so setTitle needs the translated text, not its key. Each job checks the name
 * before it touches the shared config list, then changes the list, dispatches its events and
 * closes. Renaming also relies on oldName, which must hold the layout's present name by then.
 */
#include "vgc/CustomVGCDialog.h"

#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "userinfo/EditDialogFrame.h"
#include "vgc/CustomVirtualGameControllerManagement.h"
#include "vgc/LayoutRows.h"

#include <glog/logging.h>

#include <new>

USING_NS_CC;

namespace {

// The translations of these three keys must differ from each other: confirm tells the jobs apart
// by them, and of two equal titles the one tested first would win.
constexpr const char* kTitleNew = "soft_controller_management_dialog_name";
constexpr const char* kTitleRename = "soft_controller_management_dialog_rename";
constexpr const char* kTitleSaveAsNew = "soft_controller_management_list_in_save_name";
const Size kContent(1150, 785);
// The input's lower left corner: (265, 392.5). With its width of 620 the input reaches from 265 to
// 885, centred on the dialog's middle at 575; a new width needs a new 310 here.
const Vec2 kInputCorner(kContent.width / 2 - 310, kContent.height / 2);

// An empty or taken name is refused with its message; the dialog stays open.
bool refused(const std::string& name) {
    if (name.empty()) {
        ToastManager::showKey("soft_controller_management_no_name_tip");
        return true;
    }
    if (CustomVirtualGameControllerManagement::getInstance()->hasConfig(name)) {
        ToastManager::showKey("soft_controller_management_have_same_name_tip");
        return true;
    }
    return false;
}

} // namespace

CustomVGCDialog* CustomVGCDialog::create() {
    return createNode<CustomVGCDialog>();
}

bool CustomVGCDialog::init() {
    if (!Dialog::init()) return false;
    auto* content = vgc_rows::dialogFrame();
    title = Label::createWithSystemFont(Utils::getString(kTitleNew), "", 36);
    title->setPosition(Vec2(kContent.width / 2, 720.5f));
    content->addChild(title);

    input = TextInput::create(true);
    if (!input) return false;
    input->setContentSize(Size(620, 66));
    input->setAnchorPoint(Vec2::ZERO);
    input->setPosition(kInputCorner);
    input->setFocusEnabled(true);
    input->setMaxLengthEnabled(true);
    input->setMaxLength(kMaxNameLength);
    input->setFontSize(36);
    input->setTextVerticalAlignment(TextVAlignment::CENTER);
    input->setTextColor(Color4B::WHITE);
    content->addChild(input);

    tip = Label::createWithSystemFont("", "", 25);
    tip->setPosition(Vec2(kContent.width / 2, kInputCorner.y - 50));
    content->addChild(tip);

    const char* titles[2] = {"common_cancel", "common_sure"};
    for (int i = 0; i < 2; ++i) {
        // Cancel lands at x 392 and confirm at 758, both at y 92.5. The callback copies i, since
        // the loop variable is gone by the time a button is pressed.
        const float side = i == 0 ? -1.0f : 1.0f;
        auto* button = edit_dialog::addButton(content, titles[i],
                                              Vec2(kContent.width / 2 + side * 183, kInputCorner.y - 300),
                                              [this, i](Ref*) {
                                                  if (i == 0) edit_dialog::closeSoon(this);
                                                  else confirm();
                                              });
        button->setFocusEnabled(true);
        buttons.push_back(button);
    }

    setShadeType(kShadePicture);
    setBackKeys({1005});
    setContent(content);
    return true;
}

void CustomVGCDialog::setTitle(const std::string& text) {
    title->setString(text);
    // Only this title brings a placeholder, which then serves as the default name. init writes the
    // same title straight to the label and sets no placeholder, so the default name exists only
    // after a call of setTitle.
    if (text == Utils::getString(kTitleNew)) {
        input->setPlaceHolder(Utils::getString("soft_controller_management_new_default_name"));
        input->setPlaceHolderColor(Color4B(255, 255, 255, 255));
    }
}

void CustomVGCDialog::setTip(const std::string& text) { tip->setString(text); }

void CustomVGCDialog::setInputText(const std::string& text) { input->setString(text); }

std::string CustomVGCDialog::nameOrPlaceholder() const {
    std::string name = input->getString();
    // An untouched input yields the placeholder as the name. It is checked like a typed one, so a
    // second layout under the default name is refused while the first exists.
    return name.empty() ? input->getPlaceHolder() : name;
}

void CustomVGCDialog::confirm() {
    // A title that matches no job closes the dialog and changes nothing.
    const std::string job = title->getString();
    if (job == Utils::getString(kTitleNew)) {
        addLayout(nameOrPlaceholder());
    } else if (job == Utils::getString(kTitleRename)) {
        rename();
    } else if (job == Utils::getString(kTitleSaveAsNew)) {
        saveAsNew();
    } else {
        edit_dialog::closeSoon(this);
    }
}

void CustomVGCDialog::addLayout(const std::string& name) {
    auto* store = CustomVirtualGameControllerManagement::getInstance();
    if (refused(name)) return;
    // The entry goes in before the event goes out, so a listener finds the new layout at the end
    // of the list.
    store->getConfigList().emplace_back(name, CustomVirtualGameControllerManagement::getDefaultConfigText());
    ui_thread::dispatch(kEventSelectItem);
    edit_dialog::closeSoon(this);
}

void CustomVGCDialog::rename() {
    auto* store = CustomVirtualGameControllerManagement::getInstance();
    // Read without the placeholder, so an empty input is refused here. The old entry is still in
    // the list during the check, so confirming the unchanged name counts as taken.
    const std::string name = input->getString();
    if (refused(name)) return;
    const int index = store->indexOfConfig(oldName);
    if (index < 0) {
        // Nothing to rename: the layout went away while the dialog was up.
        LOG(WARNING) << "rename: no layout named \"" << oldName << "\"";
        edit_dialog::closeSoon(this);
        return;
    }
    // Only the name is replaced; the layout keeps its config text and its place in the list. The
    // test above must come first, as a negative index would turn into a huge one in this cast.
    store->getConfigList()[static_cast<size_t>(index)].first = name;
    ui_thread::dispatch(kEventUpdateList);
    CustomVirtualGameControllerManagement::setCurrentName(name);
    edit_dialog::closeSoon(this);
}

void CustomVGCDialog::saveAsNew() {
    auto* store = CustomVirtualGameControllerManagement::getInstance();
    const std::string name = nameOrPlaceholder();
    // No placeholder is set for this job: an empty name is refused.
    if (refused(name)) return;
    // The new entry starts with an empty config text and must be in the list before the events,
    // which go out in the order written: select, save, change to normal, exit.
    store->getConfigList().emplace_back(name, std::string());
    for (const char* event : {kEventSelectItem, kEventSave, kEventChangeToNormal, kEventExitAfterSave})
        ui_thread::dispatch(event);
    edit_dialog::closeSoon(this);
}
