#include "ingame/GameVoiceSettingDialog.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#include "api/records/calls_social.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ingame/InGameWidgets.h"
#include "net/HttpWorker.h"
#include "ui/DismissLater.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Color3B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;

namespace {

constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
constexpr int kKeyB = 1005;
constexpr float kPanelWidth = 1150;
constexpr float kPanelHeight = 785;
const Color3B kSelected(49, 237, 77);
const cocos2d::Color4B kGrey(188, 188, 188, 255);

struct Toggle {
    const char* code;
    const char* name;
    const char* text;
};
// In the toggles' order on screen: friends and followed above, fans and
// strangers below.
constexpr std::array<Toggle, 4> kToggles = {{{"4", "myFriendButton", "my_friend_lab"},
                                             {"1", "jyzdjsButton", "my_flow_lab"},
                                             {"3", "", "my_fans_lab"},
                                             {"0", "", "stranger_lab"}}};
constexpr std::array<const char*, 3> kReceiveOptions = {
    "game_voice_receive_message_on", "game_voice_receive_message_on_only_outgame", "game_voice_receive_message_off"};

bool selected(Button* button) { return button->getTitleColor() == kSelected; }

void markOn(Button* button, ImageView* tick) {
    button->setTitleColor(kSelected);
    tick->setPosition(ingame_widgets::tickPlace(button));
    tick->setVisible(true);
}

ImageView* hiddenTick(cocos2d::Node* panel) {
    auto* tick = ImageView::create("game_menu_tick.png", kSheet);
    tick->setVisible(false);
    panel->addChild(tick, 1);
    return tick;
}

// A section heading: the 36-point title at the left and its grey 26-point
// hint just after it.
void heading(cocos2d::Node* panel, const char* title, const char* hint, float y) {
    auto* label = cocos2d::ui::Text::create(Utils::getString(title), "", 36);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(40, y));
    panel->addChild(label);
    auto* tip = cocos2d::ui::Text::create(Utils::getString(hint), "", 26);
    tip->setTextColor(kGrey);
    tip->setAnchorPoint(Vec2(0, 0.5f));
    tip->setPosition(Vec2(40 + label->getContentSize().width + 3, y));
    panel->addChild(tip);
}

std::vector<Button*> addReceiveOptions(cocos2d::Node* panel) {
    heading(panel, "game_voice_receive_message", "game_voice_receive_message_tip", 665);
    std::vector<Button*> options;
    for (size_t i = 0; i < kReceiveOptions.size(); ++i) {
        Button* option = ingame_widgets::choiceButton(Size(375, 135), Utils::getString(kReceiveOptions[i]));
        option->setPosition(Vec2(kPanelWidth / 2 + (static_cast<float>(i) - 1) * 381, 575));
        panel->addChild(option);
        options.push_back(option);
    }
    return options;
}

std::vector<Button*> addToggles(cocos2d::Node* panel) {
    heading(panel, "game_voice_receive_message_permition", "game_voice_receive_message_permition_tip", 470);
    std::vector<Button*> toggles;
    for (size_t i = 0; i < kToggles.size(); ++i) {
        Button* toggle = ingame_widgets::choiceButton(Size(546, 135), Utils::getString(kToggles[i].text));
        toggle->setPosition(Vec2(kPanelWidth / 2 + (i % 2 == 0 ? -276.f : 276.f), i < 2 ? 375.f : 230.f));
        if (*kToggles[i].name) toggle->setName(kToggles[i].name);
        panel->addChild(toggle);
        toggles.push_back(toggle);
    }
    return toggles;
}

// Each toggle adds its code to the pending set or takes it out.
void wireToggles(cocos2d::Node* panel, const std::vector<Button*>& toggles,
                 const std::shared_ptr<std::set<std::string>>& codes) {
    for (size_t i = 0; i < toggles.size(); ++i) {
        ImageView* tick = hiddenTick(panel);
        Button* toggle = toggles[i];
        const std::string code = kToggles[i].code;
        // A code that no toggle shows (a newer server's) stays in the set
        // and goes back in every text sent.
        if (codes->count(code)) markOn(toggle, tick);
        toggle->addClickEventListener([toggle, tick, code, codes](cocos2d::Ref*) {
            if (selected(toggle)) {
                toggle->setTitleColor(Color3B::WHITE);
                tick->setVisible(false);
                codes->erase(code);
            } else {
                markOn(toggle, tick);
                codes->insert(code);
            }
        });
    }
}

// One of the receive options is the pending choice, marked by the one tick.
void wireReceiveOptions(cocos2d::Node* panel, const std::vector<Button*>& options, const std::shared_ptr<int>& choice) {
    ImageView* receiveTick = hiddenTick(panel);
    // A stored choice outside the three options (written by some other
    // version) marks none; the first click then only marks the clicked one.
    auto optionOf = [options](int value) -> Button* {
        return value >= 0 && value < static_cast<int>(options.size()) ? options[static_cast<size_t>(value)] : nullptr;
    };
    if (Button* stored = optionOf(*choice)) markOn(stored, receiveTick);
    for (size_t i = 0; i < options.size(); ++i) {
        Button* option = options[i];
        const int value = static_cast<int>(i);
        option->addClickEventListener([option, value, choice, optionOf, receiveTick](cocos2d::Ref*) {
            if (Button* current = optionOf(*choice)) current->setTitleColor(Color3B::WHITE);
            markOn(option, receiveTick);
            *choice = value;
        });
    }
}

// The receive choice is kept here; the permission goes to the server and is
// kept once it took it.
void storeChoices(int choice, const std::string& permission) {
    UserProfile* user = UserProfile::getInstance();
    if (choice != user->getCustomDefaultReceiveMsgType()) user->setCustomDefaultReceiveMsgType(choice);
    ptc::SetFriendPermisstion::request request;
    request.set_m("Friend");
    request.set_a("set_friend_privacy");
    request.set_deviceid(user->getDeviceId());
    request.set_logintoken(user->getAccountLoginToken());
    request.set_new_message_remind(permission);
    // The answer may come after the dialog is gone: it keeps its own
    // copy of the text and touches no widget.
    request.send(
        [permission](int code, const std::string&, ptc::SetFriendPermisstion::response* response) {
            if (code == 0 && response && response->ret() == 0) {
                UserProfile::getInstance()->setCustomFriendMsgPermission(permission);
            }
        },
        HTTP_REQUEST_TIMEOUT);
}

}  // namespace

GameVoiceSettingDialog* GameVoiceSettingDialog::create() {
    return createNode<GameVoiceSettingDialog>();
}

GameVoiceSettingDialog::~GameVoiceSettingDialog() = default;

std::set<std::string> GameVoiceSettingDialog::parsePermission(const std::string& stored) {
    std::set<std::string> codes;
    for (char c : stored) {
        if (c != ',') codes.insert(std::string(1, c));
    }
    return codes;
}

std::string GameVoiceSettingDialog::joinPermission(const std::set<std::string>& codes) {
    std::string text;
    for (const std::string& code : codes) {
        if (!text.empty()) text += ",";
        text += code;
    }
    return text;
}

bool GameVoiceSettingDialog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({kKeyB});

    auto* panel = ingame_widgets::framedPanel(Size(kPanelWidth, kPanelHeight),
                                              Utils::getString("game_voice_setting_advance"));
    setContent(panel);

    UserProfile* profile = UserProfile::getInstance();
    auto choice = std::make_shared<int>(profile->getCustomDefaultReceiveMsgType());
    auto codes = std::make_shared<std::set<std::string>>(parsePermission(profile->getCustomFriendMsgPermission()));

    const std::vector<Button*> options = addReceiveOptions(panel);
    const std::vector<Button*> toggles = addToggles(panel);
    Button* no = ingame_widgets::rowButton(Utils::getString("game_menu_no"));
    no->setPosition(Vec2(kPanelWidth / 2 - 200, 75));
    panel->addChild(no);
    Button* yes = ingame_widgets::rowButton(Utils::getString("game_menu_yes"));
    yes->setPosition(Vec2(kPanelWidth / 2 + 200, 75));
    panel->addChild(yes);

    // Ticks exist once the buttons stand where they stay: a tick's place
    // follows its button's title.
    wireToggles(panel, toggles, codes);
    wireReceiveOptions(panel, options, choice);
    no->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    yes->addClickEventListener([this, choice, codes](cocos2d::Ref*) {
        storeChoices(*choice, joinPermission(*codes));
        ToastManager::showKey("game_menu_setting_success");
        dismissLater(this);
    });
    return true;
}
