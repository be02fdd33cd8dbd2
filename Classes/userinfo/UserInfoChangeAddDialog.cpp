/*
 * Builds the five pages of the address dialog once, shows one at a time and moves between them
 * with Next buttons and a back key. The stored address and the region lists come from config; a
 * new province refills the cities, and opening the area page refills the areas. Going forward
 * copies the checked input into members (name, phone, the chosen records, detail), and the confirm
 * page and the request both read those members instead of the widgets. Page visibility doubles as
 * the dialog's state: onBack and the picker keys decide by which page is visible.
 */
#include "userinfo/UserInfoChangeAddDialog.h"

#include <new>

#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "core/UrlCodec.h"
#include "ui/ArrowKeys.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"
#include "ui/VerticalGallery.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::VerticalGallery;

namespace {

// Plain ints, because the controller callbacks deliver the key as an int and the keyboard code is
// cast to int before it is compared. kKeyB and kKeySelect are matched against controller keys,
// kKeyEscape against the keyboard.
constexpr int kKeyB = 1005;
constexpr int kKeySelect = 1022;
constexpr int kKeyEscape = 6;
constexpr float kGlide = 0.3f;
constexpr float kQuickGlide = 0.1f;
const Size kPageSize(1100, 500);
constexpr float kPickerY = 335.5f;

// Both variants have their left edge at x = 22: the centred one is anchored at its middle, and 572
// - 1100 / 2 = 22. They differ in height, since the centred page starts at y = 0 and the other at
// y = 22, so the same y on two pages can mean different places on the panel.
cocos2d::ui::Layout* makePage(cocos2d::Node* panel, bool centred) {
    auto* page = cocos2d::ui::Layout::create();
    page->setContentSize(kPageSize);
    if (centred) {
        page->setAnchorPoint(Vec2(0.5f, 0));
        page->setPosition(Vec2(572, 0));
    } else {
        page->setAnchorPoint(Vec2::ZERO);
        page->setPosition(Vec2(22, 22));
    }
    panel->addChild(page);
    return page;
}

// Returns null when the input can't be created; the page builders skip their layout then and init
// fails afterwards. A maxUnits of 0 means no length limit. The text is set as given, so callers
// with a limit cut it to that limit first.
TextInput* makeInput(cocos2d::Node* page, const Size& size, const std::string& hintKey, const std::string& text,
                     size_t maxUnits) {
    TextInput* input = TextInput::create(true);
    if (!input) return nullptr;
    input->setContentSize(size);
    input->setFocusEnabled(true);
    input->setFontSize(36);
    input->setTextColor(cocos2d::Color4B::WHITE);
    input->setPlaceHolder(Utils::getString(hintKey));
    input->setPlaceHolderColor(edit_dialog::kGrey);
    if (maxUnits > 0) {
        input->setMaxLengthEnabled(true);
        input->setMaxLength(static_cast<int>(maxUnits));
    }
    input->setString(text);
    page->addChild(input);
    return input;
}

// Items go in at position 0 one by one, so the list's first record ends on
// top: position p holds list index count - 1 - p.
template <class Record, class NameOf>
void fill(VerticalGallery* picker, const std::vector<Record>& records, NameOf nameOf) {
    // Items take the picker's width, so the picker must have its size before it is filled. Each
    // item carries its list index as its value, which recordAt reads back, so a lookup doesn't
    // depend on the reversed positions.
    const float width = picker->getContentSize().width;
    for (size_t i = 0; i < records.size(); ++i) {
        picker->insertItem(0, edit_dialog::makePickerItem(nameOf(records[i]), width, static_cast<int>(i)), nullptr);
    }
}

// Turns a list index into the reversed picker position: with 5 items, list index 1 sits at 5 - 1 -
// 1 = 3. The count is read from the picker, so this holds only once the picker has been filled
// from that list.
int positionOf(VerticalGallery* picker, int listIndex) { return picker->getItemCount() - 1 - listIndex; }

// Goes through the selected item's value, not its position. The list passed in must be the one the
// picker was last filled from, otherwise the index points at an unrelated record. An index outside
// the list gives a default-constructed record, so callers need no check of their own.
template <class Record>
Record recordAt(const std::vector<Record>& records, VerticalGallery* picker) {
    const int index = edit_dialog::selectedValue(picker);
    if (index < 0 || static_cast<size_t>(index) >= records.size()) return Record();
    return records[static_cast<size_t>(index)];
}

void addHint(cocos2d::Node* page, const char* key, const Vec2& at) {
    edit_dialog::addLabel(page, Utils::getString(key), 26, Vec2(0.5f, 0), at, edit_dialog::kGrey);
}

// The strip behind the selected row. It is 67 high from y = 302, which puts its middle at 302 +
// 33.5 = 335.5, the same as kPickerY; moving one means moving the other.
void addBand(cocos2d::Node* page) {
    if (auto* band = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName(
            "userinfochangegenderbirthdaydialog_birthday_bg.png")) {
        band->setContentSize(Size(670, 67));
        band->setAnchorPoint(Vec2::ZERO);
        band->setPosition(Vec2(96, 302));
        page->addChild(band);
    }
}

}  // namespace

UserInfoChangeAddDialog* UserInfoChangeAddDialog::create(cocos2d::Node* parent,
                                                         ptc::getAddressConfig::response config) {
    return createNode<UserInfoChangeAddDialog>(parent, std::move(config));
}

// Covers a dialog that is destroyed while it still holds the listeners. onExit sets both pointers
// to null after releasing them, so nothing is released twice.
UserInfoChangeAddDialog::~UserInfoChangeAddDialog() {
    if (keyboard) keyboard->release();
    if (controller) controller->release();
}

// Works on bytes: a full-width digit takes several bytes in UTF-8 and fails the range test, and so
// do spaces, dashes and a leading plus sign.
bool UserInfoChangeAddDialog::isPhoneNumber(const std::string& text) {
    if (text.size() != 11) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The order matters: the pages create the pickers, the pickers are filled from config, and the
// stored province has to be found before the cities can be filtered for it. The picker callbacks
// are assigned later, in onEnter, so they aren't in place yet when the stored address is
// preselected here.
bool UserInfoChangeAddDialog::init() {
    if (!Dialog::init()) return false;
    cocos2d::ui::Layout* panel = edit_dialog::makePanel("userinfo_nodify_add_lab");
    steps.build(panel,
                {"userinfo_userinfochange_add_dialog_contact", "userinfo_userinfochange_add_dialog_add",
                 "userinfo_userinfochange_add_dialog_confirminfo"},
                574);
    buildContactPage(panel);
    buildRegionPage(panel);
    buildAreaPage(panel);
    buildDetailPage(panel);
    buildConfirmPage(panel);
    // The inputs are used without null checks from here on, so a missing one ends the creation.
    if (!nameInput || !phoneInput || !detailInput) return false;
    setContent(panel);

    const ptc::address_config_entity& content = config.content();
    const std::vector<ptc::province_entity>& provinces = content.province();
    fill(provincePicker, provinces, [](const ptc::province_entity& p) { return p.province(); });
    // With no stored province, or one that isn't in the list, the index stays 0 and the first
    // record is preselected. The city search below falls back the same way.
    int provinceIndex = 0;
    for (size_t i = 0; i < provinces.size(); ++i) {
        if (provinces[i].provinceid() == content.user().province_id()) {
            provinceIndex = static_cast<int>(i);
            break;
        }
    }
    // Without provinces the city list stays empty, and onRegionNext then refuses to go on.
    if (!provinces.empty()) fillCities(provinces[static_cast<size_t>(provinceIndex)]);
    provincePicker->scrollToIndex(positionOf(provincePicker, provinceIndex), kGlide);
    // Remembered so that a callback for this same position doesn't refill the cities, which would
    // move the city picker away from the stored city.
    lastProvincePosition = provincePicker->getSelectedIndex();
    int cityIndex = 0;
    for (size_t i = 0; i < cities.size(); ++i) {
        if (cities[i].cityid() == content.user().city_id()) {
            cityIndex = static_cast<int>(i);
            break;
        }
    }
    cityPicker->scrollToIndex(positionOf(cityPicker, cityIndex), kGlide);
    return true;
}

void UserInfoChangeAddDialog::buildContactPage(cocos2d::Node* panel) {
    contactPage = makePage(panel, false);
    const ptc::user_address_entity& user = config.content().user();
    nameInput = makeInput(contactPage, Size(797, 66), "userinfo_modify_addname_lab",
                          Utf16::firstUnits(user.name(), kMaxNameUnits), kMaxNameUnits);
    if (nameInput) {
        nameInput->setAnchorPoint(Vec2(0.5f, 0));
        nameInput->setPosition(Vec2(572, 423));
    }
    // No length limit while typing; onContactNext checks the number with isPhoneNumber.
    phoneInput = makeInput(contactPage, Size(797, 66), "userinfo_modify_input_phone_lab", user.phone(), 0);
    if (phoneInput) {
        phoneInput->setAnchorPoint(Vec2(0.5f, 0));
        phoneInput->setPosition(Vec2(572, 279));
    }
    contactNext = edit_dialog::addPictureButton(contactPage, "common_next", 36, Vec2(0.5f, 0), Vec2(572, 92),
                                                [this](cocos2d::Ref*) { onContactNext(); });
}

void UserInfoChangeAddDialog::buildRegionPage(cocos2d::Node* panel) {
    regionPage = makePage(panel, true);
    regionPage->setVisible(false);
    addHint(regionPage, "userinfo_select_location_tips", Vec2(550, 494));
    addHint(regionPage, "userinfo_press_back_tips", Vec2(550, 49));
    addBand(regionPage);
    // The picker, 227 wide and centred on 209.5, starts at x = 96, where the band starts. The city
    // picker, 376 wide and centred on 577, covers 389 to 765 and so ends just inside the band's
    // right edge at 766.
    provincePicker = edit_dialog::makePicker(Size(227, 170));
    provincePicker->setPosition(Vec2(209.5f, kPickerY));
    provincePicker->setAnchorPoint(Vec2(0.5f, 0.5f));
    regionPage->addChild(provincePicker, 2);
    cityPicker = edit_dialog::makePicker(Size(376, 170));
    cityPicker->setAnchorPoint(Vec2(0.5f, 0.5f));
    cityPicker->setPosition(Vec2(577, kPickerY));
    regionPage->addChild(cityPicker, 2);
    // The frames are the widgets that take the focus, not the pickers. moveSelectionUp and
    // moveSelectionDown map the focused frame to its picker, so a new picker needs a frame and a
    // branch in both.
    provinceFrame = edit_dialog::makePickerFrame(Size(227, 71), false);
    provinceFrame->setAnchorPoint(Vec2(0, 0.5f));
    provinceFrame->setPosition(Vec2(94, kPickerY));
    regionPage->addChild(provinceFrame, 2);
    cityFrame = edit_dialog::makePickerFrame(Size(376, 71), true);
    cityFrame->setAnchorPoint(Vec2(0, 0.5f));
    cityFrame->setPosition(Vec2(389, kPickerY));
    regionPage->addChild(cityFrame, 2);
    regionNext = edit_dialog::addPictureButton(regionPage, "common_next", 36, Vec2(0.5f, 0.5f), Vec2(920, kPickerY),
                                               [this](cocos2d::Ref*) { onRegionNext(); });
}

void UserInfoChangeAddDialog::buildAreaPage(cocos2d::Node* panel) {
    areaPage = makePage(panel, true);
    areaPage->setVisible(false);
    addHint(areaPage, "userinfo_select_location_tips", Vec2(550, 494));
    addHint(areaPage, "userinfo_press_back_tips", Vec2(550, 49));
    addBand(areaPage);
    areaPicker = edit_dialog::makePicker(Size(670, 170));
    areaPicker->setAnchorPoint(Vec2(0.5f, 0.5f));
    areaPicker->setPosition(Vec2(431, kPickerY));
    areaPage->addChild(areaPicker, 2);
    areaFrame = edit_dialog::makePickerFrame(Size(674, 71), true);
    areaFrame->setPosition(Vec2(431, kPickerY));
    areaPage->addChild(areaFrame, 2);
    // Leads straight to showDetailPage, which does the check for an empty area list itself.
    areaNext = edit_dialog::addPictureButton(areaPage, "common_next", 36, Vec2(0.5f, 0.5f), Vec2(920, kPickerY),
                                             [this](cocos2d::Ref*) { showDetailPage(); });
}

void UserInfoChangeAddDialog::buildDetailPage(cocos2d::Node* panel) {
    detailPage = makePage(panel, true);
    detailPage->setVisible(false);
    regionLine = edit_dialog::addLabel(detailPage, "", 36, Vec2(0.5f, 1), Vec2(550, 529), edit_dialog::kGrey);
    addHint(detailPage, "userinfo_press_back_tips", Vec2(550, 49));
    // The stored detail is filled in at the start and survives as long as the region stays the
    // same; the picker callbacks empty it, since a street belongs to its old region.
    detailInput = makeInput(detailPage, Size(797, 151), "userinfo_detailaddress_hint",
                            Utf16::firstUnits(config.content().user().detail(), kMaxDetailUnits), kMaxDetailUnits);
    if (detailInput) {
        detailInput->setMultiLine(true);
        detailInput->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
        detailInput->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
        detailInput->setAnchorPoint(Vec2(0.5f, 1));
        detailInput->setPosition(Vec2(550, 416));
    }
    detailNext = edit_dialog::addPictureButton(detailPage, "common_next", 36, Vec2(0.5f, 0), Vec2(550, 69),
                                               [this](cocos2d::Ref*) { onDetailNext(); });
}

void UserInfoChangeAddDialog::buildConfirmPage(cocos2d::Node* panel) {
    using edit_dialog::addLabel;
    confirmPage = makePage(panel, false);
    addLabel(confirmPage, Utils::getString("userinfo_consignee_name_lab"), 36, Vec2(1, 0), Vec2(339, 466),
             edit_dialog::kGrey);
    nameValue = addLabel(confirmPage, "", 36, Vec2::ZERO, Vec2(358, 466));
    addLabel(confirmPage, Utils::getString("userinfo_consigneephone_lab"), 36, Vec2(1, 0), Vec2(339, 407),
             edit_dialog::kGrey);
    phoneValue = addLabel(confirmPage, "", 36, Vec2::ZERO, Vec2(358, 407));
    addLabel(confirmPage, Utils::getString("userinfo_consigneeaddress_lab"), 36, Vec2(1, 0), Vec2(339, 346),
             edit_dialog::kGrey);
    addressValue = addLabel(confirmPage, "", 36, Vec2(0, 1), Vec2(358, 382));
    // A fixed box instead of a size that follows the text, so a long address wraps inside 626
    // units. Anchored at its top, it reaches from y = 382 down to 222 and stays clear of the
    // buttons at 72.
    addressValue->ignoreContentAdaptWithSize(false);
    addressValue->setContentSize(Size(626, 160));
    addressValue->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    addressValue->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
    const float middle = kPageSize.width / 2;
    edit_dialog::addPictureButton(confirmPage, "common_cancel", 36, Vec2(0.5f, 0), Vec2(middle - 183, 72),
                                  [this](cocos2d::Ref*) { edit_dialog::closeSoon(this); });
    submitButton = edit_dialog::addPictureButton(confirmPage, "common_submit", 36, Vec2(0.5f, 0),
                                                 Vec2(middle + 183, 72), [this](cocos2d::Ref*) { onSubmit(); });
    addHint(confirmPage, "userinfo_press_back_tips", Vec2(550, 49));
}

// The list and the picker are rebuilt together, because selectedCity uses the picker's item values
// as indexes into cities. A province without cities leaves both empty.
void UserInfoChangeAddDialog::fillCities(const ptc::province_entity& province) {
    cities.clear();
    for (const ptc::city_entity& city : config.content().city()) {
        if (city.father() == province.provinceid()) cities.push_back(city);
    }
    cityPicker->removeAllItems();
    fill(cityPicker, cities, [](const ptc::city_entity& c) { return c.city(); });
}

// showContactPage runs before the listeners exist, which works because that page keeps them
// switched off. They are first attached by showRegionPage.
void UserInfoChangeAddDialog::onEnter() {
    Dialog::onEnter();
    showContactPage();
    if (!keyboard) {
        keyboard = cocos2d::EventListenerKeyboard::create();
        // create returns an autoreleased object; this reference keeps the listener alive while it
        // is detached on the contact page. onExit gives it back.
        keyboard->retain();
        keyboard->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode code, cocos2d::Event*) {
            const int key = static_cast<int>(code);
            if (isUpKey(key)) moveSelectionUp();
            if (isDownKey(key)) moveSelectionDown();
        };
        // Going back acts on the release of the key, while the pickers move on the press.
        keyboard->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode code, cocos2d::Event* event) {
            if (static_cast<int>(code) == kKeyEscape) onBack(event);
        };
    }
    if (!controller) {
        controller = cocos2d::EventListenerController::create();
        controller->retain();
        controller->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
            if (key == 1010) moveSelectionUp();
            if (key == 1011) moveSelectionDown();
        };
        controller->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
            if (key == kKeyB || key == kKeySelect) onBack(event);
        };
    }
    provincePicker->onSelected = [this](int, cocos2d::ui::Widget*) {
        changed = true;
        onProvinceChanged();
    };
    // A detail address typed for the old city no longer fits, so it is dropped. The changed flag
    // also stops showAreaPage from looking for the stored area.
    cityPicker->onSelected = [this](int, cocos2d::ui::Widget*) {
        changed = true;
        detailInput->setString("");
    };
}

// The listeners are detached before their references are released. With the pointers null again, a
// later onEnter creates new ones.
void UserInfoChangeAddDialog::onExit() {
    setPageListeners(false);
    if (keyboard) keyboard->release();
    if (controller) controller->release();
    keyboard = nullptr;
    controller = nullptr;
    // The pickers' callbacks reach into the dialog; they go with it.
    for (VerticalGallery* picker : {provincePicker, cityPicker, areaPicker}) {
        if (picker) picker->onSelected = nullptr;
    }
    Dialog::onExit();
}

void UserInfoChangeAddDialog::setPageListeners(bool on) {
    setKeyboardListener(on ? keyboard : nullptr);
    setControllerListener(on ? controller : nullptr);
}

// Keeps exactly one page visible, provided the argument is one of the five. Several pages share
// step 2, so the step can't be used to tell which page is open; isVisible is what the other
// methods ask.
void UserInfoChangeAddDialog::showOnly(cocos2d::ui::Layout* page, int step) {
    steps.mark(step);
    for (cocos2d::ui::Layout* each : {contactPage, regionPage, areaPage, detailPage, confirmPage}) {
        each->setVisible(each == page);
    }
}

// The one page on which a back key dismisses the dialog. The listeners are off here, so onBack
// doesn't compete with that.
void UserInfoChangeAddDialog::showContactPage() {
    setDismissOnBack(true);
    setBackKeys({kKeyB});
    showOnly(contactPage, 1);
    setPageListeners(false);
    FocusManager::setFocus(contactNext);
}

void UserInfoChangeAddDialog::onContactNext() {
    const std::string typedName = nameInput->getString();
    const std::string typedPhone = phoneInput->getString();
    if (typedName.empty()) {
        ToastManager::showKey("userinfo_modify_addname_lab");
        return;
    }
    if (!isPhoneNumber(typedPhone)) {
        ToastManager::showKey("changebinding_changebindinginputphonelayout_inputcorrectphone");
        return;
    }
    // The values are stored only after both checks pass. The name is cut again in UTF-16 units, so
    // the stored value keeps the limit whatever the input returned.
    name = Utf16::firstUnits(typedName, kMaxNameUnits);
    phone = typedPhone;
    showRegionPage();
}

// From here back must step through the pages instead of closing the dialog. The listeners attached
// here stay on through the area, detail and confirm pages, until the contact page returns or the
// dialog exits.
void UserInfoChangeAddDialog::showRegionPage() {
    setDismissOnBack(false);
    showOnly(regionPage, 2);
    FocusManager::setFocus(provinceFrame);
    setPageListeners(true);
}

void UserInfoChangeAddDialog::onRegionNext() {
    if (cities.empty()) {
        ToastManager::showKey("userinfo_address_not_support_tips");
        return;
    }
    showAreaPage();
}

// The visibility test keeps a callback that arrives while another page is open from rebuilding the
// cities. The detail address is emptied even when the position turns out to be the old one; the
// cities are refilled only for a new one.
void UserInfoChangeAddDialog::onProvinceChanged() {
    if (!regionPage->isVisible()) return;
    detailInput->setString("");
    const int position = provincePicker->getSelectedIndex();
    if (position == lastProvincePosition) return;
    lastProvincePosition = position;
    fillCities(selectedProvince());
    // Runs the city picker's callback: changed, detail emptied.
    cityPicker->scrollToIndex(cityPicker->getItemCount() - 1, kQuickGlide);
}

ptc::province_entity UserInfoChangeAddDialog::selectedProvince() const {
    return recordAt(config.content().province(), provincePicker);
}

ptc::city_entity UserInfoChangeAddDialog::selectedCity() const { return recordAt(cities, cityPicker); }

ptc::area_entity UserInfoChangeAddDialog::selectedArea() const { return recordAt(areas, areaPicker); }

// Freezes the province and city as chosen records, which the later pages and the request use, and
// then filters the areas by that city. It must run on each way forward from the region page, or
// the areas would belong to an earlier city.
void UserInfoChangeAddDialog::showAreaPage() {
    setDismissOnBack(false);
    chosenProvince = selectedProvince();
    chosenCity = selectedCity();
    areas.clear();
    for (const ptc::area_entity& area : config.content().area()) {
        if (area.father() == chosenCity.cityid()) areas.push_back(area);
    }
    areaPicker->removeAllItems();
    fill(areaPicker, areas, [](const ptc::area_entity& a) { return a.area(); });
    int areaIndex = 0;
    // The stored area is worth searching for only while the user has picked nothing; after a
    // change the first area is offered instead.
    if (!changed) {
        for (size_t i = 0; i < areas.size(); ++i) {
            if (areas[i].areaid() == config.content().user().area_id()) {
                areaIndex = static_cast<int>(i);
                break;
            }
        }
    }
    areaPicker->scrollToIndex(positionOf(areaPicker, areaIndex), kQuickGlide);
    showOnly(areaPage, 2);
    FocusManager::setFocus(areaFrame);
    areaPicker->onSelected = [this](int, cocos2d::ui::Widget*) {
        changed = true;
        detailInput->setString("");
    };
}

// The area is read from the picker at this moment, so going back, choosing another area and
// pressing Next again replaces chosenArea.
void UserInfoChangeAddDialog::showDetailPage() {
    // A city without areas has nothing to deliver to.
    if (areas.empty()) {
        ToastManager::showKey("userinfo_address_not_support_tips");
        return;
    }
    setDismissOnBack(false);
    chosenArea = selectedArea();
    showOnly(detailPage, 2);
    regionLine->setString(Utils::format("%s %s %s", chosenProvince.province().c_str(), chosenCity.city().c_str(),
                                        chosenArea.area().c_str()));
    FocusManager::setFocus(detailNext);
}

void UserInfoChangeAddDialog::onDetailNext() {
    if (detailInput->getString().empty()) {
        ToastManager::showKey("userinfo_detail_address_empty_tips");
        return;
    }
    showConfirmPage();
}

// Shows the very members that onSubmit sends, so what the user reads back is what is stored,
// including a detail address cut to its limit.
void UserInfoChangeAddDialog::showConfirmPage() {
    detail = Utf16::firstUnits(detailInput->getString(), kMaxDetailUnits);
    showOnly(confirmPage, 3);
    nameValue->setString(name);
    phoneValue->setString(phone);
    addressValue->setString(Utils::format("%s %s %s %s", chosenProvince.province().c_str(),
                                          chosenCity.city().c_str(), chosenArea.area().c_str(), detail.c_str()));
    FocusManager::setFocus(submitButton);
}

// Goes back with showOnly rather than the show methods, so the lists aren't refilled and the
// selections and typed text stay. The exception is the contact page, which also has to restore
// dismiss-on-back.
void UserInfoChangeAddDialog::onBack(cocos2d::Event* event) {
    if (regionPage->isVisible()) {
        // showContactPage switches dismiss-on-back on again; stopping the event keeps this same
        // key release from reaching later listeners after that.
        if (event) event->stopPropagation();
        setPageListeners(false);
        showContactPage();
    } else if (areaPage->isVisible()) {
        showOnly(regionPage, 2);
        FocusManager::setFocus(provinceFrame);
    } else if (detailPage->isVisible()) {
        showOnly(areaPage, 2);
        FocusManager::setFocus(areaFrame);
    } else if (confirmPage->isVisible()) {
        showOnly(detailPage, 2);
        FocusManager::setFocus(detailNext);
    }
}

// Up means selectNext because positions run against the list: with 3 records the first is at
// position 2, so going from the second record at 1 to 2 moves up the list. The page test matters
// since the listeners stay attached on the detail and confirm pages.
void UserInfoChangeAddDialog::moveSelectionUp() {
    if (!regionPage->isVisible() && !areaPage->isVisible()) return;
    cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget();
    if (focused == provinceFrame) provincePicker->selectNext(kGlide);
    else if (focused == cityFrame) cityPicker->selectNext(kGlide);
    else if (focused == areaFrame) areaPicker->selectNext(kGlide);
}

void UserInfoChangeAddDialog::moveSelectionDown() {
    if (!regionPage->isVisible() && !areaPage->isVisible()) return;
    cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget();
    if (focused == provinceFrame) provincePicker->selectPrevious(kGlide);
    else if (focused == cityFrame) cityPicker->selectPrevious(kGlide);
    else if (focused == areaFrame) areaPicker->selectPrevious(kGlide);
}

void UserInfoChangeAddDialog::onSubmit() {
    auto request = ptc::withCommonKeys<ptc::SaveAddressConfig::request>("User", "set_user_address");
    // The name and detail are free text and are URL-encoded; the phone has been checked to be
    // digits and goes as it is.
    request.set_name(UrlCodec::urlEncode(name));
    request.set_phone(phone);
    request.set_province_id(chosenProvince.provinceid());
    request.set_city_id(chosenCity.cityid());
    request.set_area_id(chosenArea.areaid());
    request.set_detail(UrlCodec::urlEncode(detail));
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::SaveAddressConfig::response* response) {
            onSaveResult(code, response);
        },
        kRequestErrorMessage, this, this);
}

// Success needs both the transport code and the server's ret to be 0. Otherwise the dialog stays
// open on the confirm page with its values kept.
void UserInfoChangeAddDialog::onSaveResult(int code, ptc::SaveAddressConfig::response* response) {
    if (code != 0 || !response || response->ret() != 0) return;
    ToastManager::showKey("usrinfo_save_consigneeaddress_success_tips");
    edit_dialog::closeSoon(this);
}
