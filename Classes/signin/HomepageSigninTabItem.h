// The daily sign-in tile of the home page (function 4) and the dialog that
// makes up missed days. The tile shows one frame of the server's three-frame
// strip (not signed today, signed today, missed days to make up) with the
// count of days in a row, and keeps them in step with the wallet call, which
// it repeats on entering the stage, on every lobby push and after every
// sign-in. A click signs in for today, or first offers to make up the missed
// days; the experience gained by the click's requests flies up as one
// "+%dEXP". Guests are then invited to register. UI thread only, apart from
// the waiting dialogs' worker threads.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "api/records/calls_account.h"
#include "core/LivenessToken.h"
#include "math/CCGeometry.h"
#include "signin/HomepageTabItem.h"
#include "ui/Dialog.h"

namespace cocos2d::ui {
class Button;
class Layout;
class RichText;
}  // namespace cocos2d::ui

class HomepageSigninTabItem : public HomepageTabItem {
public:
    // Children of the tile, by tag.
    static constexpr int kFrameTag = 9;
    static constexpr int kCounterHolderTag = 8;
    static constexpr int kCounterTag = 10;
    static constexpr int kGainTag = 11;

    // What the wallet says a click will do.
    enum State { kUnknown = 0, kMissedDays = 1, kSignedToday = 2, kNotSignedToday = 3 };

    // Tiles wider than this show the wide strip.
    static constexpr int kNormalWidth = 290;
    // The make-up costs more gold than the user has.
    static constexpr int kTooLittleGold = -108;
    static constexpr int kLobbyPushCode = 6;
    static constexpr const char* kFrameName = "homepage_signin_frame.png";
    static constexpr const char* kCounterDigits = "image/signinnumber.png";

    // The layout of one tile width: the strip's three frames and where the
    // frame, the counter and the gained experience go.
    struct Geometry {
        cocos2d::Rect notSignedFrame;
        cocos2d::Rect signedFrame;
        cocos2d::Rect missedFrame;
        cocos2d::Vec2 framePosition;
        cocos2d::Vec2 counterPosition;
        cocos2d::Vec2 gainFrom;
        cocos2d::Vec2 gainTo;
    };
    static Geometry geometryFor(int tileWidth);

    void onEnter() override;
    bool hasVisibleMark() override { return canSignin; }

    int getSigninState() const { return signinState; }
    bool getCanSignin() const { return canSignin; }
    const ptc::my_wallet::response& getWallet() const { return wallet; }
    // The strip frame the last wallet answer chose (empty before one).
    const cocos2d::Rect& getShownFrame() const { return shownFrame; }
    // Reads the wallet again and redraws; installed once the tile is built.
    void refreshWallet() {
        if (walletRefresh) walletRefresh();
    }

protected:
    friend struct CreateNodeAccess;
    ~HomepageSigninTabItem() override;

private:
    friend class HomepageTabItem;
    using HomepageTabItem::HomepageTabItem;

    // One click's chain of requests: the tile (kept alive by the chain), the
    // path of its "+%dEXP" and the experience gained so far by the chain.
    struct ClickContext {
        std::shared_ptr<HomepageSigninTabItem> tile;
        cocos2d::Vec2 gainFrom;
        cocos2d::Vec2 gainTo;
        std::shared_ptr<int> gainedExp;
        // A make-up check-in went through: the account changed whatever
        // today's check-in answers.
        std::shared_ptr<bool> madeUp;
    };

    void refreshContent() override;
    void requestWallet();
    void onWallet(int code, ptc::my_wallet::response* response);
    void onPicture(int code, const std::string& path, const cocos2d::Rect& frame);
    void onClick();
    ClickContext newClickContext();

    static void signIn(const ClickContext& context);
    static void renewSignIn(const ClickContext& context);
    static void showGain(const ClickContext& context);
    static void offerRecharge();
    static void showGuestPrompt();

    bool canSignin = false;
    std::function<void()> walletRefresh;
    int signinState = kUnknown;
    ptc::my_wallet::response wallet;
    cocos2d::Rect shownFrame;
    int pictureListenerId = 0;
    // Answers of the wallet and the strip picture reach the tile only while it lives.
    LivenessToken living;
};

// Offers to make up the missed sign-in days: how many were missed, their
// price in gold and what making them up gives in coins and experience, with
// three choices: close, give the days up and sign in for today, or make them
// up (focused). It shows only the numbers it is given; the requests behind
// the last two choices are the caller's, and the caller's callbacks close
// the dialog.
class RenewSigninDialog : public Dialog {
public:
    using ButtonCallback = std::function<void(cocos2d::Ref*)>;

    static constexpr int kBackKey = 1005;
    static const cocos2d::Color3B kNumberColour;

    static RenewSigninDialog* create(int interruptDay, int renewGold, int giftCoin, int giftExp);
    bool init() override;

    void setDropCallback(ButtonCallback callback) { dropCallback = std::move(callback); }
    void setRenewCallback(ButtonCallback callback) { renewCallback = std::move(callback); }

    cocos2d::ui::Button* getCloseButton() const { return closeButton; }
    cocos2d::ui::Button* getDropButton() const { return dropButton; }
    cocos2d::ui::Button* getRenewButton() const { return renewButton; }
    cocos2d::ui::RichText* getFirstLine() const { return firstLine; }
    cocos2d::ui::RichText* getSecondLine() const { return secondLine; }

    // Closes the dialog once the current frame is over, so a button's
    // handler never frees the dialog that runs it.
    void closeAfterFrame();

protected:
    friend struct CreateNodeAccess;
    ~RenewSigninDialog() override = default;

private:
    RenewSigninDialog(int interruptDay, int renewGold, int giftCoin, int giftExp);
    void addOfferLines(cocos2d::ui::Layout* content);
    void addChoiceButtons(cocos2d::ui::Layout* content);

    int interruptDay;
    int renewGold;
    int giftCoin;
    int giftExp;
    ButtonCallback dropCallback;
    ButtonCallback renewCallback;
    cocos2d::ui::Button* closeButton = nullptr;
    cocos2d::ui::Button* dropButton = nullptr;
    cocos2d::ui::Button* renewButton = nullptr;
    cocos2d::ui::RichText* firstLine = nullptr;
    cocos2d::ui::RichText* secondLine = nullptr;
};
