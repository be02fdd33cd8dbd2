/*
 * Builds the rows of the three option groups from the stored profile and writes accepted changes
 * straight back to it. The build methods turn a profile value into a roller position, make a
 * record owned by this layer and attach a handler; the panels then make their rows from plain
 * pointers to the records. Two maps hold the labels first shown and those chosen since for six of
 * the options, and the destructor compares them for the leaving report. A reset turns the rollers
 * instead of writing the profile, so it runs through the same handlers as a choice by hand.
 */
#include "settings/AdvancedSetLayer.h"

#include <new>

#include "base/CCDirector.h"
#include "chat/SetFriendPermissionDialog.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ingame/GameAudioSettingDialog.h"
#include "net/NetImageCache.h"
#include "platform/System.h"
#include "purchase/BuyVipScene.h"
#include "settings/AdvSetTypeLayer.h"
#include "ui/CHorizRollLayer.h"
#include "ui/CocosGUI.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

// The report keys of the leaving report.
const char* const kDisplaySize = "displaySize";
const char* const kBitrate = "bitrate";
const char* const kAutoBitrate = "atuto_set_bitrate";
const char* const kPushType = "pushType";
const char* const kProtocol = "protocol";
const char* const kVoiceTips = "voiceTips";

// The code of the B button, shared by the key hints of the page and the back keys of its dialogs.
constexpr int kButtonB = 1005;

// The order of the keys is the order of the roller positions. Handlers and profile values use
// these positions as plain numbers, so moving a key changes what a stored value means.
std::vector<std::string> localized(std::initializer_list<const char*> keys) {
    std::vector<std::string> labels;
    for (const char* key : keys) labels.push_back(Utils::getString(key));
    return labels;
}

// An index outside the list gives an empty label instead of reading past the end: with four
// labels, -1 and 4 both do. The result is a reference, either into the given list or to the static
// string, so the list must live as long as the result is used.
const std::string& labelOf(const std::vector<std::string>& labels, int index) {
    static const std::string none;
    if (index < 0 || index >= static_cast<int>(labels.size())) return none;
    return labels[static_cast<size_t>(index)];
}

// The director keeps the current scene on its stack, so the player comes back to the settings when
// the pushed page is popped. A scene that could not be made is skipped and the settings stay in
// front.
void pushScene(cocos2d::ZervaVirtualScene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

} // namespace

AdvancedSetLayer* AdvancedSetLayer::create() {
    return createNode<AdvancedSetLayer>();
}

// The report is taken while both maps still exist. The rows must be removed here by hand: the
// members, records included, are destroyed after this body but before the base class releases its
// children, so rows left in place would outlive their records.
AdvancedSetLayer::~AdvancedSetLayer() {
    const std::string report = leavingReport();
    if (!report.empty()) Utils::reportAction(134, report);
    // The rollers point at the records; they go first.
    removeAllChildren();
}

// Labels are compared, not positions. An option without an entry in currentChoices was not
// changed, and one whose recorded label equals the first one is left out, so turning the bitrate
// up and back again reports nothing.
std::string AdvancedSetLayer::leavingReport() const {
    std::string text;
    for (const auto& [key, initial] : initialChoices) {
        auto current = currentChoices.find(key);
        if (current == currentChoices.end() || current->second == initial) continue;
        if (!text.empty()) text += "-";
        text += key + "=" + current->second;
    }
    return text;
}

// The record stays at its address when the vector grows, since the vector moves just the owning
// pointers; the returned pointer is therefore good until the layer goes. The shown position is set
// before the caller attaches its change handler, so opening the page does not count as a choice.
HorizRollItem* AdvancedSetLayer::addRecord(const std::string& titleKey, const std::string& descKey,
                                           const std::vector<std::string>& labels, int shown, int defaultIndex) {
    records.push_back(std::make_unique<HorizRollItem>(Utils::getString(titleKey), Utils::getString(descKey), labels));
    HorizRollItem* record = records.back().get();
    record->setSelectedIndex(shown);
    record->setDefaultIndex(defaultIndex);
    return record;
}

// A button is a record with one label, shown and default both 0, so a reset has no other position
// to turn it to. It acts through the click callback and has no part in the leaving report.
HorizRollItem* AdvancedSetLayer::addButtonRecord(const std::string& titleKey, const std::string& descKey,
                                                 const std::string& labelKey, HorizRollItem::ClickCallback onClick) {
    HorizRollItem* record = addRecord(titleKey, descKey, {Utils::getString(labelKey)}, 0, 0);
    record->setOnClick(std::move(onClick));
    return record;
}

// The order of the pushes fixes the order of the rows and their tags, and init gives the first
// focus to tag 0 of this group. Reordering the blocks also moves that focus.
void AdvancedSetLayer::buildDisplayRecords(std::vector<HorizRollItem*>& list) {
    {
        const auto labels = localized({"game_menu_screen_fullsize_yes", "game_menu_screen_fullsize_no"});
        // Position 0 means yes, so the flag is turned round both ways: true shows 0, false shows
        // 1, and the handler stores index == 0. The default is 1, no full screen.
        auto* record = addRecord("game_menu_screen_fullsize", "game_menu_screen_fullsize_instruction", labels,
                                 profile->getUserProfileFullScreen() ? 0 : 1, 1);
        record->setOnChange([this](int index, CHorizRollLayer*) { profile->setUserProfileFullScreen(index == 0); });
        list.push_back(record);
    }
    {
        const auto labels = localized({"game_menu_automaticlly_choose", "advset_gamescene_480_lab",
                                       "advset_gamescene_576_lab", "advset_gamescene_720_lab"});
        int shown = profile->getOptionDisplaySize();
        // A stored 720 without VIP is shown as position 0, the automatic choice. Just the display
        // changes here; the profile keeps its value until a choice is stored. The initial label is
        // taken after this step, so the report compares with what the player saw.
        if (shown == UserProfile::DisplaySize720 && !MyUser::isVip()) shown = 0;
        auto* record = addRecord("advset_gamescene_size_lab", "advset_gamescene_size_desc_lab", labels, shown, 0);
        // The labels are captured by copy because the local list is gone by the time the roller
        // turns.
        record->setOnChange([this, labels](int index, CHorizRollLayer* roller) { onDisplaySize(index, roller, labels); });
        initialChoices[kDisplaySize] = labelOf(labels, shown);
        list.push_back(record);
    }
    {
        const auto labels = localized({"advset_display_auto_bitrate_lab", "advset_display_low_bitrate_lab",
                                       "advset_display_mid_bitrate_lab", "advset_display_height_bitrate_lab"});
        int shown = profile->getOptionVideoQuality();
        // The same fallback for the bitrate: position 3 without SVIP is shown as 0, while a
        // refused choice during the visit rolls to 2 instead.
        if (shown == 3 && !MyUser::isSvip()) shown = 0;
        auto* record =
            addRecord("advset_display_bitrate_title_lab", "advset_display_bitrate_desc_lab", labels, shown, 0);
        record->setOnChange([this, labels](int index, CHorizRollLayer* roller) { onBitrate(index, roller, labels); });
        initialChoices[kBitrate] = labelOf(labels, shown);
        list.push_back(record);
    }
    {
        const auto labels = localized({"advset_on_lab", "advset_off_lab"});
        // On is position 0, so the flag is reversed here and turned back by index == 0 in the
        // handler.
        const int shown = profile->getOptionAutoDropRate() ? 0 : 1;
        auto* record = addRecord("advset_autosetbitrate_title_lab", "advset_autosetbitrate_desc_lab", labels, shown, 0);
        record->setOnChange([this, labels](int index, CHorizRollLayer*) {
            profile->setOptionAutoDropRate(index == 0);
            currentChoices[kAutoBitrate] = labelOf(labels, index);
        });
        initialChoices[kAutoBitrate] = labelOf(labels, shown);
        list.push_back(record);
    }
}

// The first row stores its position as the message type without conversion. The other three are
// buttons that open a dialog, and their callbacks capture nothing of this layer.
void AdvancedSetLayer::buildMessageRecords(std::vector<HorizRollItem*>& list) {
    {
        const auto labels = localized({"advset_msg_receive_type_lab_val0", "advset_msg_receive_type_lab_val1",
                                       "advset_msg_receive_type_lab_val2"});
        const int shown = profile->getCustomDefaultReceiveMsgType();
        auto* record =
            addRecord("advset_msg_receive_type_title_lab", "advset_msg_receive_type_lab", labels, shown, 0);
        record->setOnChange([this, labels](int index, CHorizRollLayer*) {
            profile->setCustomDefaultReceiveMsgType(index);
            currentChoices[kPushType] = labelOf(labels, index);
        });
        initialChoices[kPushType] = labelOf(labels, shown);
        list.push_back(record);
    }
    list.push_back(addButtonRecord("advset_msg_push_private_set_title", "advset_msg_push_private_set_content",
                                   "safety_change", [](cocos2d::Ref*) {
                                       auto title = Utils::getString("adv_push_set_dialog_title");
                                       if (auto* dialog = SetFriendPermissionDialog::create(title)) dialog->show();
                                   }));
    // Opens the same dialog class as the entry above; the title passed in is what differs.
    list.push_back(addButtonRecord("advset_private_set_title", "advset_private_set_content", "safety_change",
                                   [](cocos2d::Ref*) {
                                       auto title = Utils::getString("adv_userprofile_set_dialog_title");
                                       if (auto* dialog = SetFriendPermissionDialog::create(title)) dialog->show();
                                   }));
    list.push_back(addButtonRecord("advset_voice_set_title", "advset_voice_set_content", "safety_change",
                                   [](cocos2d::Ref*) {
                                       if (auto* dialog = GameAudioSettingDialog::create()) dialog->show();
                                   }));
}

void AdvancedSetLayer::buildOtherRecords(std::vector<HorizRollItem*>& list) {
    {
        const auto labels = localized({"advset_transfer_protocol_udp_lab", "advset_transfer_protocol_tcp_lab"});
        // The stored value is the position itself, 0 for UDP and 1 for TCP. The default is 1, so a
        // reset chooses TCP.
        const int shown = profile->getOptionProtocolType();
        auto* record =
            addRecord("advset_transfer_protocol_title_lab", "advset_transfer_protocol_desc_lab", labels, shown, 1);
        record->setOnChange([this, labels](int index, CHorizRollLayer*) {
            profile->setOptionProtocolType(index);
            currentChoices[kProtocol] = labelOf(labels, index);
        });
        initialChoices[kProtocol] = labelOf(labels, shown);
        list.push_back(record);
    }
    {
        const auto labels = localized({"advset_on_lab", "only_vibrator_lab", "advset_off_lab"});
        // Three states despite the name of a switch: 0 is on, 1 vibration only, 2 off.
        const int shown = profile->getConnectGsTipsSwitch();
        auto* record = addRecord("advset_connecttips_title_lab", "advset_connecttips_connect_lab", labels, shown, 0);
        record->setOnChange([this, labels](int index, CHorizRollLayer*) {
            profile->setConnectGsTipsSwitch(index);
            // The first change of the visit is the one reported.
            currentChoices.emplace(kVoiceTips, labelOf(labels, index));
        });
        initialChoices[kVoiceTips] = labelOf(labels, shown);
        list.push_back(record);
    }
    {
        // The profile holds the position, not the seconds: 15 seconds is stored as 0 and 30 as 1.
        // A new duration belongs at the end of this list, or stored values would change their
        // meaning.
        std::vector<std::string> labels;
        for (int seconds : {15, 30}) labels.push_back(Utils::formatLocalized("advset_savevideo_second_lab", seconds));
        auto* record = addRecord("advset_savevideo_time_lab", "advset_savevideo_time_desc", labels,
                                 profile->getCustomSaveVideoTime(), 0);
        record->setOnChange([this](int index, CHorizRollLayer*) { profile->setCustomSaveVideoTime(index); });
        list.push_back(record);
    }
    list.push_back(addButtonRecord("advset_clean_title_lab", "advset_clean_desc_lab", "advset_clean_lab",
                                   [this](cocos2d::Ref*) { clearImageCache(); }));
    list.push_back(addButtonRecord("advset_reset_title_lab", "advset_reset_desc_lab", "advset_reset_lab",
                                   [this](cocos2d::Ref*) { confirmReset(); }));
}

bool AdvancedSetLayer::init() {
    if (!cocos2d::Layer::init()) return false;
    // Must come before the build methods, which read the profile at once and whose handlers use it
    // later.
    profile = UserProfile::getInstance();

    std::vector<HorizRollItem*> display;
    buildDisplayRecords(display);

    page_header::add(this, Utils::getString("advancedset_lab"));
    page_header::addKeyHints(this, {1004, kButtonB, 1016});

    listView = cocos2d::ui::ListView::create();
    listView->setContentSize(Size(1470, 807));
    listView->setAnchorPoint(Vec2::ZERO);
    listView->setPosition(Vec2(255, 118));
    listView->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    listView->setBounceEnabled(true);
    addChild(listView);

    displayPanel = AdvSetTypeLayer::create(Utils::getString("advset_gamescene_size_title_lab"), display);
    listView->pushBackCustomItem(displayPanel);

    std::vector<HorizRollItem*> message;
    buildMessageRecords(message);
    messagePanel = AdvSetTypeLayer::create(Utils::getString("advset_voice_title_lab"), message);
    listView->pushBackCustomItem(messagePanel);

    std::vector<HorizRollItem*> other;
    buildOtherRecords(other);
    otherPanel = AdvSetTypeLayer::create(Utils::getString("advset_other_function_lab"), other);
    const Size otherSize = otherPanel->getContentSize();
    // The list adds up the heights of its items, so these 5 units and the 5 of the spacer below
    // lengthen the scroll range.
    otherPanel->setContentSize(Size(otherSize.width, otherSize.height + 5));
    listView->pushBackCustomItem(otherPanel);

    auto* spacer = cocos2d::ui::ImageView::create("transparency_img.png", Widget::TextureResType::PLIST);
    spacer->setScale9Enabled(true);
    // Without this the image would take the size of its texture and not the 5 by 5 set next.
    spacer->ignoreContentAdaptWithSize(false);
    spacer->setContentSize(Size(5, 5));
    // Keeps the focus from landing on an invisible item.
    spacer->setFocusEnabled(false);
    listView->pushBackCustomItem(spacer);

    // Tag 0 is the full screen roller. A missing child or one that is no widget gives null in the
    // cast, and the focus is then left as it was.
    if (auto* first = dynamic_cast<Widget*>(displayPanel->getChildByTag(0))) FocusManager::setFocus(first);
    return true;
}

// The enum values of the display sizes serve as roller positions. The VIP state is asked at each
// choice, so a purchase made from this page counts at the next turn. The refusing branch itself
// writes neither the profile nor the report map.
void AdvancedSetLayer::onDisplaySize(int index, CHorizRollLayer* roller, const std::vector<std::string>& labels) {
    if (index == UserProfile::DisplaySize720 && !MyUser::isVip()) {
        roller->scrollTo(UserProfile::DisplaySize576);
        showVipGate();
        return;
    }
    currentChoices[kDisplaySize] = labelOf(labels, index);
    profile->setOptionDisplaySize(index);
}

// Position 3 is the high bitrate and needs SVIP; without it the roller goes to 2, the middle one,
// and the early return skips both writes for the refused position.
void AdvancedSetLayer::onBitrate(int index, CHorizRollLayer* roller, const std::vector<std::string>& labels) {
    if (index == 3 && !MyUser::isSvip()) {
        roller->scrollTo(2);
        showSvipGate();
        return;
    }
    profile->setOptionVideoQuality(index);
    currentChoices[kBitrate] = labelOf(labels, index);
}

void AdvancedSetLayer::showVipGate() {
    DialogMessage* dialog = DialogMessage::create(this);
    if (!dialog) return;
    dialog->setBackKeys({kButtonB});
    dialog->setMessage(Utils::getString("not_svip_use720p_tips"));
    dialog->addButton(Utils::getString("common_cancel"), [dialog](cocos2d::Ref*) { dismissLater(dialog); }, false);
    dialog->addButton(Utils::getString("buy_svip_now_tips"),
                      [dialog](cocos2d::Ref*) {
                          dismissLater(dialog);
                          System::sendAnalyticsEvent("BuyVipWith720P");
                          pushScene(BuyVipScene::create());
                      },
                      true);
    dialog->show();
}

void AdvancedSetLayer::showSvipGate() {
    DialogMessage* dialog = DialogMessage::create(this);
    if (!dialog) return;
    dialog->setBackKeys({kButtonB});
    dialog->setMessage(Utils::getString("not_svip_usehightbitrate_tips"));
    dialog->addButton(Utils::getString("common_cancel"), [dialog](cocos2d::Ref*) { dismissLater(dialog); }, false);
    // A VIP who lacks SVIP is offered an upgrade, anyone else a purchase; both lead to the same
    // page.
    dialog->addButton(Utils::getString(MyUser::isVip() ? "update_svip_now_tips" : "buy_svip_now_tips"),
                      [dialog](cocos2d::Ref*) {
                          dismissLater(dialog);
                          System::sendAnalyticsEvent("BuySvipWithHightBitrate");
                          pushScene(BuyVipScene::create());
                      },
                      true);
    dialog->show();
}

void AdvancedSetLayer::clearImageCache() {
    const bool emptied = NetImageCache::getInstance()->clearFiles();
    ToastManager::showKey(emptied ? "advset_clean_cache_success_tips" : "advset_clean_cache_failed_tips");
}

// Nothing is reset until the player confirms. The panels turn their rollers and the change
// handlers do the storing, so options moved by the reset also reach the leaving report. Both gated
// rows have default 0, which their VIP checks let through.
void AdvancedSetLayer::confirmReset() {
    DialogMessage* dialog = DialogMessage::create(this);
    if (!dialog) return;
    dialog->setBackKeys({kButtonB});
    dialog->setMessage(Utils::getString("advset_reset_tips"));
    dialog->addButton(Utils::getString("common_cancel"), [dialog](cocos2d::Ref*) { dismissLater(dialog); }, false);
    dialog->addButton(Utils::getString("common_sure"),
                      [this, dialog](cocos2d::Ref*) {
                          displayPanel->resetToDefaults();
                          messagePanel->resetToDefaults();
                          otherPanel->resetToDefaults();
                          Utils::reportAction(142, "");
                          dismissLater(dialog);
                          // The rows below the question turn by themselves;
                          // the words tell the player they all did.
                          ToastManager::showKey("advset_reset_success_tips");
                      },
                      true);
    dialog->show();
}
