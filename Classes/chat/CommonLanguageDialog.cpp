/*
 * Offers ready-made chat sentences in a list and lets the user add one. The list dialog fills its
 * rows once, in init, and leaves clicks to the rows themselves. The input dialog stores its text
 * through CommonLanguageDialog::savePhrase and then dispatches the reopen event, so a list opened
 * in answer reads the new sentence from the profile. That one stored string is all the two dialogs
 * share.
 */
#include "chat/CommonLanguageDialog.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "chat/CommonLanguageItem.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/DismissLater.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr char kReopenEvent[] = "OPEN_SEND_COMMON_SENTENCE";

} // namespace

// The vector stays the caller's and may be null, which means no service phrases. Only the pointer
// is kept, so the vector must live until init has read it.
CommonLanguageDialog* CommonLanguageDialog::create(std::vector<std::string>* serverPhrases) {
    return createNode<CommonLanguageDialog>(serverPhrases);
}

std::vector<std::string> CommonLanguageDialog::userPhrases() {
    std::vector<std::string> phrases;
    Utils::split(UserProfile::getInstance()->getChatCommonSentence(), ",", phrases);
    return phrases;
}

void CommonLanguageDialog::savePhrase(const std::string& phrase) {
    std::vector<std::string> phrases = userPhrases();
    phrases.insert(phrases.begin(), phrase);
    std::string joined;
    // The comma goes before each phrase but the first, so "a" and "b" become "a,b". With five
    // phrases stored, a new one in front pushes the oldest out.
    for (size_t i = 0; i < phrases.size() && i < kKeptPhrases; ++i) joined += (i ? "," : "") + phrases[i];
    UserProfile::getInstance()->setChatCommonSentence(joined);
}

bool CommonLanguageDialog::init() {
    if (!BigDialogMessage::init()) return false;
    clear();
    setTitle(Utils::getString("chat_send_common"));
    // A clicked row climbs its parents until it meets this name, and closes the dialog that bears
    // it.
    setName(kName);

    list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setContentSize(Size(CommonLanguageItem::kWidth, 517));
    list->setAnchorPoint(Vec2(0.5f, 0));
    list->setPosition(Vec2(getContentLayout()->getContentSize().width / 2, 128));
    getContentLayout()->addChild(list);

    auto add = [this](const std::string& text) {
        if (CommonLanguageItem* row = CommonLanguageItem::create(text)) list->pushBackCustomItem(row);
    };
    // The row recognises itself as the entry for writing a phrase by comparing its text with this
    // same string, so both places must use the same key.
    add(Utils::getString("chat_custom_common_sentence"));
    auto* spacer = cocos2d::ui::Layout::create();
    spacer->setContentSize(Size(CommonLanguageItem::kWidth, 10));
    list->pushBackCustomItem(spacer);
    for (const std::string& phrase : userPhrases()) add(phrase);
    if (serverPhrases) {
        // A phrase that is a key of the string table shows its text.
        for (const std::string& phrase : *serverPhrases) add(Utils::getStringIfKey(phrase));
    }
    return true;
}

CustomCommonSentenceDialog* CustomCommonSentenceDialog::create() {
    return createNode<CustomCommonSentenceDialog>();
}

bool CustomCommonSentenceDialog::init() {
    if (!BigDialogMessage::init()) return false;
    setTitle(Utils::getString("chat_custom_common_sentence"));
    input = TextInput::create(true);
    input->setAnchorPoint(Vec2(0.5f, 0));
    input->setPosition(Vec2(getContentLayout()->getContentSize().width / 2, 459));
    input->setMaxLengthEnabled(true);
    input->setMaxLength(kMaxLength);
    input->setFontSize(36);
    input->setContentSize(Size(input->getContentSize().width * 2.5f, input->getContentSize().height));
    getContentLayout()->addChild(input);
    addButton(Utils::getString("common_cancel"), [this](cocos2d::Ref*) { dismissLater(this); }, false);
    addButton(Utils::getString("userprofile_revise_remarks_save"), [this](cocos2d::Ref*) { save(); }, false);
    layoutButtons();
    return true;
}

void CustomCommonSentenceDialog::layoutButtons() {
    // The base class arranges the buttons first; only their height is then overridden. The other
    // order would let the base undo it.
    BigDialogMessage::layoutButtons();
    for (cocos2d::ui::Button* button : buttons) button->setPositionY(129);
}

void CustomCommonSentenceDialog::save() {
    const std::string text = input->getString();
    // No check for duplicates or commas: the list keeps what was typed.
    if (!text.empty()) CommonLanguageDialog::savePhrase(text);
    // Sent for an empty input too, which stores nothing but still brings the user back to the
    // list.
    ui_thread::dispatch(kReopenEvent, nullptr);
    dismissLater(this);
}
