#pragma once

#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_account.h"
#include "api/records/catalogue.h"
#include "api/records/gameinfo.h"
#include "core/CreateNode.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
class Dialog;
class DialogMessage;
namespace save_parts {
class QuestionTips;
}
namespace cocos2d {
class Label;
}  // namespace cocos2d

// The page of the save market: the serials in a table on the left, the
// selected one on the right with its cover, descriptions, price and the
// action buttons of its state (on sale, bought, the default).
class SaveMarketLayer : public cocos2d::Layer, public cocos2d::extension::TableViewDataSource {
public:
    // The table's cell children.
    static constexpr int kTagMeasure = 1;
    static constexpr int kTagButton = 2;
    static constexpr int kTagDefaultMark = 3;
    static constexpr int kTagRedDot = 4;
    // Resting this long on a list cell selects it.
    static constexpr float kFocusRestSeconds = 0.8f;
    // The long description's view height; one key step scrolls this much.
    static constexpr float kContentHeight = 475;
    static constexpr float kContentStep = 470;
    // The y of the action row and the x of its three places.
    static constexpr float kRowY = 663;
    static constexpr float kFirstX = 1011;
    static constexpr float kSecondX = 1287;
    static constexpr float kThirdX = 1563;
    static constexpr float kButtonWidth = 267;
    // Trials shorter than this are not offered.
    static constexpr int kMinTrialSeconds = 300;

    static SaveMarketLayer* create(ptc::gameinfo_entity game);
    ~SaveMarketLayer() override;

    bool init() override;
    void onEnter() override;

    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;

    // Loads the list; after the load the serial now at `index` is found again
    // by its charge point and offered as the default (-1: none). `first` only
    // for the load of init.
    void requestSerialList(int index, bool first);
    // Shows the serial at the index in the panel; keepFocus false moves the
    // focus into the panel.
    void showDetail(int index, bool keepFocus);
    void setDefaultSerial(ptc::serial_entity serial, int index);
    void openSaveScene(const ptc::serial_entity& serial);
    void giftSerial(const ptc::serial_entity& serial);
    void onTryClicked(const ptc::serial_entity& serial);
    void startTrial(const ptc::serial_entity& serial, Dialog* message);
    // The buy dialog of the serial at the index, its button wired to the
    // purchase.
    void openBuyDialog(int index);

    // The price shown for a charge point: less_gold when sent, else gold.
    static int shownPrice(const ptc::chargepoint_entity& chargepoint);
    // The coupon sent with a purchase: the first offer priced at less_gold,
    // when its id is above 0; else -1.
    static int couponFor(const ptc::chargepoint_entity& chargepoint);
    // A long description is a picture when it is a web address.
    static bool isPictureAddress(const std::string& content);

    const std::vector<ptc::serial_entity>& getSerials() const { return serials; }
    int getSelectedSerialId() const { return selectedSerialId; }
    int getDefaultIndex() const { return defaultIndex; }
    int getShownIndex() const { return shownIndex; }
    int getRedDotCount() const { return redDotCount; }
    cocos2d::extension::TableView* getTableView() const { return tableView; }
    cocos2d::ui::Button* cellButton(int index) const;
    cocos2d::Node* cellChild(int index, int tag) const;
    cocos2d::ui::Button* getBuyButton() const { return buyButton; }
    cocos2d::ui::Button* getTryButton() const { return tryButton; }
    cocos2d::ui::Button* getGiftButton() const { return giftButton; }
    cocos2d::ui::Button* getManageButton() const { return manageButton; }
    cocos2d::ui::Button* getDefaultButton() const { return defaultButton; }
    cocos2d::ui::Text* getNameText() const { return nameText; }
    cocos2d::Label* getDescLabel() const { return descLabel; }
    cocos2d::Label* getContentLabel() const { return contentLabel; }
    AnyImageView* getContentImage() const { return contentImage; }
    AnyImageView* getCoverImage() const { return coverImage; }
    cocos2d::ui::ScrollView* getContentView() const { return contentView; }
    cocos2d::ui::Text* getPriceCaption() const { return priceCaption; }
    cocos2d::ui::Text* getPriceText() const { return priceText; }
    cocos2d::ui::Text* getOriginPriceText() const { return originPriceText; }
    cocos2d::ui::Layout* getStrikeLine() const { return strikeLine; }
    cocos2d::ui::ImageView* getCoinIcon() const { return coinIcon; }
    cocos2d::ui::ImageView* getCouponIcon() const { return couponIcon; }
    cocos2d::ui::Widget* getEmptyView() const { return emptyView; }
    save_parts::QuestionTips* getTips() const { return tips; }

private:
    friend struct ::CreateNodeAccess;
    explicit SaveMarketLayer(ptc::gameinfo_entity game) : gameInfo(std::move(game)) {}

    // The panel's widgets, each group with its own layout numbers.
    void buildPanel();
    void buildPriceRows();
    void buildContentView();
    void buildActionRow();
    void buildEmptyView();
    void onSerialListResult(int index, bool first, int capturedChargepoint,
                            ptc::get_my_serial_list::response* response);
    void offerDefault();
    void selectCell(int index, bool keepFocus);
    void onCellFocused(int index, cocos2d::ui::Button* button);
    void onFocusRested();
    void cancelPending();
    void markSelected(cocos2d::ui::Button* button);
    void readRedDot(int index);
    void onSetDefaultResult(int code, const std::string& body, ptc::setDefaultSerial::response* response,
                            int serialId, int index);
    void layoutPrice(const ptc::serial_entity& serial);
    void layoutButtons(const ptc::serial_entity& serial, int index);
    void showContent(const std::string& content);
    void fitContent(float width, float height);
    // The long description's picture arrived as `file`.
    void onContentImageLoaded(const std::string& file);
    bool onContentKey(int key, bool gamepad);
    void purchase(int serialId, int chargepointId);
    void onPurchased(int serialId, int chargepointId, int ret, const std::string& msg,
                     const ptc::chargepoint_entity& chargepoint);
    int indexOf(int serialId, int chargepointId) const;
    std::string serialStatistic(int serialId) const;

    cocos2d::Size visibleSize;
    int redDotCount = 0;
    int defaultIndex = 0;
    int shownIndex = -1;
    int pendingIndex = -1;
    cocos2d::ui::Button* pendingButton = nullptr;
    cocos2d::ui::Button* selectedButton = nullptr;
    ptc::gameinfo_entity gameInfo;
    std::vector<ptc::serial_entity> serials;
    bool firstEnter = true;
    AnyImageView* coverImage = nullptr;
    cocos2d::ui::ScrollView* contentView = nullptr;
    AnyImageView* contentImage = nullptr;
    cocos2d::ui::Text* nameText = nullptr;
    cocos2d::Label* descLabel = nullptr;
    cocos2d::ui::ImageView* frameImage = nullptr;
    cocos2d::extension::TableView* tableView = nullptr;
    cocos2d::Label* contentLabel = nullptr;
    cocos2d::ui::Button* giftButton = nullptr;
    cocos2d::ui::Button* buyButton = nullptr;
    cocos2d::ui::Button* tryButton = nullptr;
    cocos2d::ui::Button* manageButton = nullptr;
    cocos2d::ui::Button* defaultButton = nullptr;
    cocos2d::ui::Text* priceCaption = nullptr;
    cocos2d::ui::Text* priceText = nullptr;
    cocos2d::ui::ImageView* coinIcon = nullptr;
    cocos2d::ui::ImageView* couponIcon = nullptr;
    cocos2d::ui::Text* originCaption = nullptr;
    cocos2d::ui::Text* originPriceText = nullptr;
    cocos2d::ui::Layout* strikeLine = nullptr;
    cocos2d::ui::Widget* emptyView = nullptr;
    save_parts::QuestionTips* tips = nullptr;
    int selectedSerialId = 0;
    // Which long description the picture being loaded belongs to.
    int contentLoads = 0;
};
