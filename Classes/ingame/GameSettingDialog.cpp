/*
 * Lets the user change the picture and recording settings, and writes them to the profile only on
 * confirmation. init copies the stored values into one Pending, shared by the click handlers of
 * all rows. A click passes mayChoose, then choose changes Pending and showChoice repaints the row;
 * the yes button hands the result to storeChoices. An option's index in its row is also its value
 * throughout, so the order of rows and buttons must match Row, shownOption, choose and buttonName.
 */
#include "ingame/GameSettingDialog.h"

#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "ingame/GameMenuBitrateItem.h"
#include "ingame/InGameWidgets.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GameCommands.h"
#include "ui/DismissLater.h"
#include "ui/ToastManager.h"
#include "ui/ListScroll.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Color3B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Layout;
using ingame_widgets::dispatchPayload;

namespace {

constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
constexpr int kKeyB = 1005;
constexpr float kPanelWidth = 1150;
constexpr float kPanelHeight = 785;
constexpr float kListWidth = 1081;
constexpr float kRowHeight = 175;
// Three whole rows and their two margins: a row cut at the lower edge read
// as a setting without its choices.
constexpr float kListHeight = 3 * kRowHeight + 2 * 3;
constexpr float kOptionWidth = 220;
constexpr float kOptionHeight = 72;
// Index of the last option in the two rows with four choices. The other rows have two options, so
// their indices never reach it.
constexpr int kTop = 3;  // 720p and high quality
const Color3B kSelected(49, 237, 77);
const Color3B kInstruction(188, 188, 188);

// The values index the array from addRows and the table in buttonName, and init loops from the
// first to the last; a new row has to be added in all these places.
enum Row { kRowSize, kRowQuality, kRowAutoBitrate, kRowVideoLength, kRowFullScreen };

// One row as the user sees it: its buttons by value, the tick and the badge.
struct RowWidgets {
    // The position in the vector is the option's value. The pointers don't own the widgets: the
    // row panel does, so a copy of this struct is usable as long as the panel lives.
    std::vector<Button*> buttons;
    ImageView* tick = nullptr;
    // Stays null in rows without a badge, whereas addRow always sets the tick.
    ImageView* badge = nullptr;
};

void mark(const RowWidgets& row, size_t chosen) {
    for (size_t i = 0; i < row.buttons.size(); ++i) {
        row.buttons[i]->setTitleColor(i == chosen ? kSelected : Color3B::WHITE);
    }
    // An index past the last button has already turned all titles white; the tick then stays as it
    // was.
    if (chosen >= row.buttons.size()) return;
    Button* button = row.buttons[chosen];
    row.tick->setVisible(true);
    const float titleWidth = button->getTitleRenderer() ? button->getTitleRenderer()->getContentSize().width : 0;
    // Puts the tick 20 left of the title's start: a button centred at 150 with a title 100 wide
    // gets it at 150 - 50 - 20 = 80.
    row.tick->setPosition(Vec2(button->getPositionX() - titleWidth / 2 - 20, button->getPositionY()));
}

Button* optionButton(Layout* rowPanel, const std::string& title, size_t index) {
    auto* button = Button::create("game_menu_button_background.png", "safetyscene_btn_press.png", "", kSheet);
    button->setScale9Enabled(true);
    button->setContentSize(Size(kOptionWidth, kOptionHeight));
    button->setTitleText(title);
    button->setTitleFontSize(36);
    button->setTitleColor(Color3B::WHITE);
    // Buttons stand 250 apart, first centre at 150. The fourth is centred at 40 + 110 + 3 * 250 =
    // 900 and ends at 1010, inside the row's 1081.
    button->setPosition(Vec2(40 + kOptionWidth / 2 + static_cast<float>(index) * (kOptionWidth + 30), 45));
    rowPanel->addChild(button);
    return button;
}

RowWidgets addRow(cocos2d::ui::ListView* list, const std::string& title, const std::string& instruction,
                  const std::vector<std::pair<std::string, std::string>>& options, const std::string& badge) {
    auto* rowPanel = Layout::create();
    rowPanel->setContentSize(Size(kListWidth, kRowHeight));
    auto* titleText = cocos2d::ui::Text::create(title, "", 36);
    titleText->setAnchorPoint(Vec2(0, 0.5f));
    titleText->setPosition(Vec2(40, 145));
    rowPanel->addChild(titleText);
    // A row without an instruction keeps the full height, so the rows stay evenly spaced.
    if (!instruction.empty()) {
        auto* tip = cocos2d::ui::Text::create(instruction, "", 26);
        tip->setTextColor(cocos2d::Color4B(kInstruction));
        tip->setAnchorPoint(Vec2(0, 0.5f));
        tip->setPosition(Vec2(40, 102));
        rowPanel->addChild(tip);
    }
    RowWidgets row;
    for (size_t i = 0; i < options.size(); ++i) {
        Button* button = optionButton(rowPanel, options[i].first, i);
        // buttonName returns an empty string for a pair it doesn't know; such a button keeps its
        // default name.
        if (!options[i].second.empty()) button->setName(options[i].second);
        row.buttons.push_back(button);
    }
    if (!badge.empty()) {
        row.badge = ImageView::create(badge, kSheet);
        // The badge belongs to the last option, so a row with a badge must have at least one:
        // back() on an empty vector is undefined.
        Button* top = row.buttons.back();
        // Measured from the button's own corner, since the badge becomes its child: (206, 62),
        // near the upper right corner of the 220 by 72 button.
        row.badge->setPosition(Vec2(kOptionWidth - 14, kOptionHeight - 10));
        top->addChild(row.badge);
    }
    row.tick = ImageView::create("game_menu_tick.png", kSheet);
    row.tick->setVisible(false);
    // The tick is a child of the row, not of a button, because it moves between buttons and mark
    // places it in their coordinates. Added last, it is drawn above them.
    rowPanel->addChild(row.tick);
    list->pushBackCustomItem(rowPanel);
    return row;
}

Button* bottomButton(Layout* panel, const std::string& title, float x) {
    auto* button = Button::create("button_normal.png", "button_select.png", "", kSheet);
    button->setScale9Enabled(true);
    button->setContentSize(Size(303, 90));
    // Here the title is a string key and is translated on the spot, unlike the title of
    // optionButton, which arrives as finished text.
    button->setTitleText(Utils::getString(title));
    button->setTitleFontSize(36);
    button->setPosition(Vec2(x, 80));
    panel->addChild(button);
    return button;
}

const char* qualityReport(int quality) {
    switch (quality) {
        case 1: return "LOW";
        case 2: return "MIDDLE";
        case 3: return "HIGH";
        // Covers 0 and any value out of range, in line with shownOption, which shows such values
        // as option 0.
        default: return "AUTO";
    }
}

// The choices as the rows show them; they stay here until confirm stores them.
struct Pending {
    // The defaults are placeholders: storedChoices overwrites every field before a row reads it.
    UserProfile::DisplaySize size = UserProfile::DisplaySize576;
    int quality = 0;
    bool autoBitrate = false;
    int videoLength = 0;
    bool fullScreen = false;
};

Pending storedChoices(UserProfile* profile) {
    Pending pending;
    int storedSize = profile->getOptionDisplaySize();
    // The size is later used as a button index, so it must lie in 0 to 3. A stored 7 becomes
    // DisplaySize576, and since that differs from the stored value, confirming writes the
    // corrected size back.
    if (storedSize < 0 || storedSize > 3) storedSize = UserProfile::DisplaySize576;
    pending.size = static_cast<UserProfile::DisplaySize>(storedSize);
    // Taken as it is, even out of range: shownOption displays such a value as option 0, and the
    // profile keeps it unless the user picks a quality.
    pending.quality = profile->getOptionVideoQuality();
    pending.autoBitrate = profile->getOptionAutoDropRate();
    pending.videoLength = profile->getCustomSaveVideoTime();
    pending.fullScreen = profile->getUserProfileFullScreen();
    return pending;
}

// The button of a row that shows the pending choice.
size_t shownOption(const Pending& pending, Row row) {
    switch (row) {
        case kRowSize: return static_cast<size_t>(pending.size);
        case kRowQuality: return static_cast<size_t>(pending.quality >= 0 && pending.quality <= 3 ? pending.quality : 0);
        // In the two on/off rows button 0 means on, so true maps to index 0 and false to 1; choose
        // turns it back with option == 0.
        case kRowAutoBitrate: return pending.autoBitrate ? 0 : 1;
        // Only 1 selects the second button, 30 seconds; any other stored value shows the first, 15
        // seconds.
        case kRowVideoLength: return pending.videoLength == 1 ? 1 : 0;
        case kRowFullScreen: return pending.fullScreen ? 0 : 1;
    }
    return 0;
}

// The reverse of shownOption: a change to a row's mapping must be made in both, or the row would
// mark one option and store another.
void choose(Pending& pending, Row row, size_t option) {
    const int value = static_cast<int>(option);
    switch (row) {
        case kRowSize: pending.size = static_cast<UserProfile::DisplaySize>(value); break;
        case kRowQuality: pending.quality = value; break;
        case kRowAutoBitrate: pending.autoBitrate = option == 0; break;
        case kRowVideoLength: pending.videoLength = value; break;
        case kRowFullScreen: pending.fullScreen = option == 0; break;
    }
}

// 720p needs a membership, high quality a super membership.
bool mayChoose(Row row, size_t option) {
    // Only the top option is restricted. In the size row index 2 passes for everyone, while index
    // 3 depends on the membership.
    if (option != static_cast<size_t>(kTop)) return true;
    if (row == kRowSize) return MyUser::isVip();
    if (row == kRowQuality) return MyUser::isSvip();
    return true;
}

// The row marks the option, and its badge shows while the top option is not chosen.
void showChoice(const RowWidgets& row, size_t option) {
    mark(row, option);
    // The badge disappears once the top option is picked and returns with any other; rows without
    // a badge have a null pointer here.
    if (row.badge) row.badge->setVisible(option != static_cast<size_t>(kTop));
}

// Stores what changed and tells the game scene and the game layer.
void storeChoices(const Pending& pending, UserProfile* profile) {
    // Each setting is compared with the profile before it is written, so unchanged ones cause no
    // report, write or event. Comparing after the write would find no difference.
    if (pending.quality != profile->getOptionVideoQuality()) {
        Utils::reportAction(143, qualityReport(pending.quality));
        profile->setOptionVideoQuality(pending.quality);
        ZervaEventData* data = ZervaEventData::create("GAMESCENE_STANDARD_VIDEO_QUALITY", pending.quality);
        if (data) {
            ui_thread::dispatch(GameEvents::kSceneEvent, data);
        }
    }
    if (pending.autoBitrate != profile->getOptionAutoDropRate()) {
        Utils::reportAction(144, pending.autoBitrate ? "OPEN" : "CLOSE");
        profile->setOptionAutoDropRate(pending.autoBitrate);
        dispatchPayload(GameEvents::kSceneEvent, "GAMESCENE_STANDARD_AUTO_BITRATE", pending.autoBitrate);
    }
    if (pending.fullScreen != profile->getUserProfileFullScreen()) {
        // This flips the stored flag instead of setting it, so it must run only when the values
        // differ; an unconditional call would invert an unchanged setting. Applying comes after
        // the flip.
        profile->toggleFullScreen();
        profile->applyFullScreen();
    }
    if (pending.size != profile->getOptionDisplaySize()) {
        profile->setOptionDisplaySize(pending.size);
        // The size goes out on the command event, whereas quality and automatic bitrate go out on
        // the scene event.
        dispatchPayload(GameEvents::kCommandEvent, GameEvents::kChangeSize, pending.size);
    }
    if (pending.videoLength != profile->getCustomSaveVideoTime()) profile->setCustomSaveVideoTime(pending.videoLength);
}

cocos2d::ui::ListView* addRowList(Layout* panel) {
    auto* list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setContentSize(Size(kListWidth, kListHeight));
    list->setItemsMargin(3);
    // Centred at x = 34.5. The list spans 170 to 701 in height (531), clear of the bottom buttons,
    // which are 90 high around y = 80 and so end at 125.
    list->setPosition(Vec2((kPanelWidth - kListWidth) / 2, 170));
    // A notch moves the rows by half a row.
    list_scroll::followWheel(list, kRowHeight / 2);
    panel->addChild(list);
    return list;
}

// The rows top to bottom, in the order of Row.
std::array<RowWidgets, 5> addRows(cocos2d::ui::ListView* list) {
    auto option = [](int row, int value, const char* key) {
        return std::make_pair(Utils::getString(key), GameSettingDialog::buttonName(row, value));
    };
    // The translated text is itself the format, filled in with 15 and 30, so a translation has to
    // keep the place for the number.
    const std::string secondsFormat = Utils::getString("advset_savevideo_second_lab");
    auto seconds = [&secondsFormat](int value, int count) {
        return std::make_pair(Utils::format(secondsFormat.c_str(), count),
                              GameSettingDialog::buttonName(kRowVideoLength, value));
    };
    // Elements of a braced list are evaluated left to right, so the calls append the rows to the
    // list in the same order as they fill the array.
    return {
        addRow(list, Utils::getString("game_menu_size"), Utils::getString("game_menu_size_tip"),
               {option(kRowSize, 0, "game_menu_automaticlly_choose"), option(kRowSize, 1, "advset_gamescene_480_lab"),
                option(kRowSize, 2, "advset_gamescene_576_lab"), option(kRowSize, 3, "advset_gamescene_720_lab")},
               "vip_icon.png"),
        addRow(list, Utils::getString("game_menu_bitrate"), Utils::getString("game_menu_bitrate_instruction"),
               {option(kRowQuality, 0, "game_menu_bitrate_auto"), option(kRowQuality, 1, "game_menu_bitrate_liuchang"),
                option(kRowQuality, 2, "game_menu_bitrate_biaoqing"),
                option(kRowQuality, 3, "game_menu_bitrate_gaoqing")},
               "svip_icon.png"),
        addRow(list, Utils::getString("game_menu_auto_bitrate"), Utils::getString("game_menu_auto_bitrate_instruction"),
               {option(kRowAutoBitrate, 0, "game_menu_auto_bitrate"),
                option(kRowAutoBitrate, 1, "game_menu_auto_bitrate_forbid")},
               ""),
        addRow(list, Utils::getString("game_menu_save_video_time"), "", {seconds(0, 15), seconds(1, 30)}, ""),
        addRow(list, Utils::getString("game_menu_screen_fullsize"),
               Utils::getString("game_menu_screen_fullsize_instruction1"),
               {option(kRowFullScreen, 0, "game_menu_screen_fullsize_yes"),
                option(kRowFullScreen, 1, "game_menu_screen_fullsize_no")},
               ""),
    };
}

}  // namespace

GameSettingDialog* GameSettingDialog::create() {
    return createNode<GameSettingDialog>();
}

GameSettingDialog::~GameSettingDialog() = default;

// Gives the fixed name of an option's button: row 1, value 3 is "bitrate3Button". A pair outside
// the table, or one of its empty places such as row 2, value 2, gives an empty string. The bounds
// are tested before the table is read.
std::string GameSettingDialog::buttonName(int row, int value) {
    static const char* const kNamed[5][4] = {{"size0Button", "size1Button", "size2Button", "size3Button"},
                                             {"bitrate0Button", "bitrate1Button", "bitrate2Button", "bitrate3Button"},
                                             {"zdjsButton", "jyzdjsButton", nullptr, nullptr},
                                             {"15sbtn", "30sbtn", nullptr, nullptr},
                                             {"nzrsbButton", "jynzrsbButton", nullptr, nullptr}};
    if (row < 0 || row > 4 || value < 0 || value > 3 || !kNamed[row][value]) return {};
    return kNamed[row][value];
}

bool GameSettingDialog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({kKeyB});

    Layout* panel = ingame_widgets::framedPanel(Size(kPanelWidth, kPanelHeight), Utils::getString("game_setting"));
    cocos2d::ui::ListView* list = addRowList(panel);
    setContent(panel);
    // The array itself ends with init; the widgets live on in the panel.
    const std::array<RowWidgets, 5> rows = addRows(list);

    UserProfile* profile = UserProfile::getInstance();
    // Shared ownership because the handlers use it after init has returned; it is freed with the
    // last handler that holds it.
    auto pending = std::make_shared<Pending>(storedChoices(profile));
    // Leaves without touching the profile, so the picks made so far are lost with Pending.
    bottomButton(panel, "game_menu_no", kPanelWidth / 2 - 200)->addClickEventListener([this](cocos2d::Ref*) {
        dismissLater(this);
    });
    bottomButton(panel, "game_menu_yes", kPanelWidth / 2 + 200)
        ->addClickEventListener([this, profile, pending](cocos2d::Ref*) {
            // Stored before the toast and the dismissal; the success message appears even if
            // nothing differed.
            storeChoices(*pending, profile);
            ToastManager::showKey("game_menu_setting_success");
            dismissLater(this);
        });

    // Selection: the button's value becomes pending and the row shows it;
    // an option the user's membership does not cover offers the membership.
    for (int r = kRowSize; r <= kRowFullScreen; ++r) {
        const Row row = static_cast<Row>(r);
        const RowWidgets& widgets = rows[r];
        for (size_t option = 0; option < widgets.buttons.size(); ++option) {
            // Capturing widgets by value copies the struct, although the name is a reference; a
            // handler pointing into the local array would dangle after init.
            widgets.buttons[option]->addClickEventListener([this, row, widgets, option, pending](cocos2d::Ref*) {
                // A refused option changes neither Pending nor the marks. The dialog closes behind
                // the offer, and other picks not yet confirmed go with it.
                if (!mayChoose(row, option)) {
                    // The argument is true for the quality row, whose top option needs the super
                    // membership, and false for the size row.
                    offerMembership(row == kRowQuality);
                    dismissLater(this);
                    return;
                }
                choose(*pending, row, option);
                showChoice(widgets, option);
            });
        }
        // First display of the row, from the stored value. mayChoose is consulted on clicks only,
        // so a stored top option appears as chosen, with its badge hidden.
        showChoice(widgets, shownOption(*pending, row));
    }
    return true;
}
