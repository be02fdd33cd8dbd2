// The VIP privileges page as a user meets it: the tiers' banners loaded
// from the test web API once each, the banners' placeholders, pictures,
// focus frame and links, the back key, the membership lines that follow
// the lobby's events, and the price frame's notch of the purchase dialog.
#include <climits>
#include <string>
#include <vector>

#include "PurchaseTestSupport.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "http/HttpTestServer.h"
#include "purchase/BuyVipDetailLayer.h"
#include "purchase/BuyVipDialog.h"
#include "purchase/BuyVipScene.h"
#include "purchase/DialogInfoBk.h"
#include "purchase/VipPremissionBanelItem.h"
#include "purchase/VipPremissionModule.h"
#include "renderer/CCImage.h"
#include "purchase/ShowZervaAdDialog.h"
#include "signin/HomePages.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"
#include "ui/PageRegistry.h"

namespace {

using namespace purchase_test;
using cocos2d::ui::Widget;

// Every byte is 200, alpha included, so the picture is one even grey; pngOf(40, 30) encodes 40 *
// 30 * 4 = 4800 bytes. The PNG is copied by its iterators, which keeps the zero bytes inside it,
// since the test server takes its body as a string.
std::string pngOf(int width, int height) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width * height * 4), 200);
    const auto png = cocos2d::Image::encodePNG(rgba.data(), width, height, true);
    return std::string(png.begin(), png.end());
}

// One banner record as the server writes it.
std::string bannerJson(int x, int y, int w, int h, const std::string& picture, int action = 5) {
    // The param value is a JSON object written as a string inside the JSON record, hence the
    // doubled escapes: the client has to parse it a second time to find v_id 1. The picture
    // address goes in unescaped, so it may hold no quote or backslash.
    return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + ",\"width\":" + std::to_string(w) +
           ",\"height\":" + std::to_string(h) + ",\"pic_url\":\"" + picture + "\",\"action\":" +
           std::to_string(action) + ",\"param\":\"{\\\"v_id\\\":1}\",\"reddot_pos_x\":10,\"reddot_pos_y\":12}";
}

// Two columns: a tall banner over a low one, then one wide banner.
std::string bannersBody(int popupEnable) {
    // y counts upwards: the first slot at y 300 stands over the second at y 0. The order of slots
    // matters too, as the banner link test finds the upper one by tag 0 and the lower one by tag
    // 1. The same body answers both tiers.
    return "{\"ret\":0,\"msg\":\"ok\",\"content\":[{\"width\":400,\"slots\":[" + bannerJson(0, 300, 400, 300, "") +
           "," + bannerJson(0, 0, 190, 190, "") + "]},{\"width\":420,\"slots\":[" +
           bannerJson(0, 0, 420, 600, "") + "]}],\"popup\":{\"enable\":" + std::to_string(popupEnable) +
           ",\"advert_img\":\"\"}}";
}

// The same kind of record built directly, for tests that make a banner without a page or a
// request. Action and param stay unset, so it serves for looks and pictures, not for opening a
// target.
ptc::vip_permission_banel_entity banner(int x, int y, int w, int h, const std::string& picture = "") {
    ptc::vip_permission_banel_entity b;
    b.set_x(x);
    b.set_y(y);
    b.set_width(w);
    b.set_height(h);
    b.set_pic_url(picture);
    return b;
}

// Tests here use two servers: the base fixture's api answers the page's requests, while the
// pictures server delivers image files by address.
class VipScene : public PurchaseFixture {
protected:
    void SetUp() override {
        PurchaseFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so without this check the
        // rest would run on a half-built fixture.
        if (HasFatalFailure()) return;
        // The banners open their targets through the action router.
        registerHomePages();
        ASSERT_TRUE(pictures.start());
        pictures.setReply("/banner.png", testserver::HttpTestReply::text(200, pngOf(40, 30)));
    }
    void TearDown() override {
        // The base goes down first, while the picture server still answers; its addresses stay
        // valid until the fixture has ended its part.
        PurchaseFixture::TearDown();
        pictures.stop();
    }

    // Pushes the page with the tiers' answers and waits for the SVIP banners.
    BuyVipScene* open(int popupEnable = 0) {
        // The answer stands before the page exists, because the page asks for its SVIP tier by
        // itself once opened. Both tiers and later requests get it as well.
        api.answer("VipPage", "index", bannersBody(popupEnable));
        BuyVipScene* scene = BuyVipScene::create();
        // EXPECT with an explicit return, since gtest's ASSERT macros cannot be used in a function
        // that returns a value. Callers check for null themselves.
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        cocos2d::Director::getInstance()->pushScene(scene);
        // Modules appear once the answer has been turned into banner columns, so a page whose
        // request fails would time out here. Tests of failures push the scene themselves.
        EXPECT_TRUE(pumpUntil([&] { return !scene->getSvipLayer()->getModules().empty(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        return scene;
    }
    // The type parameter of each index request, in the order api.requests() lists them: "2" is the
    // SVIP tier and "1" the VIP tier. Repeats are kept, so the size tells how often the page
    // asked.
    std::vector<std::string> tierRequests() const {
        std::vector<std::string> types;
        for (const auto& request : api.requests()) {
            if (request.action() == "index") types.push_back(request.param("type"));
        }
        return types;
    }
    bool onPage(BuyVipScene* scene) const { return runningPage() == scene; }

    testserver::HttpTestServer pictures;
};

TEST_F(VipScene, EachTierLoadsOnceAndTheFocusSwapsTheLayers) {
    BuyVipScene* scene = open();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(tierRequests(), std::vector<std::string>{"2"});
    const std::string query = queriesOf("index").at(0);
    // rfind with position 0 can match at the start alone, so this checks a prefix: the query has
    // to begin with these parameters in this order.
    EXPECT_EQ(query.rfind("m=VipPage&a=index&deviceid=", 0), 0u) << query;
    EXPECT_NE(query.find("&type=2&ver="), std::string::npos) << query;
    EXPECT_EQ(FocusManager::getFocusedWidget(), scene->getBuyButton());
    EXPECT_TRUE(scene->getSvipLayer()->isVisible());
    EXPECT_FALSE(scene->getVipLayer()->isVisible());

    FocusManager::setFocus(scene->getSvipButton());
    pump.frames(2);
    EXPECT_EQ(tierRequests().size(), 1u) << "a loaded tier is not asked again";
    // Focus alone is enough to swap the layers and, for a tier not loaded yet, to send its
    // request. The count goes from 1 to 2 here and has to stay there for the rest of the test.
    FocusManager::setFocus(scene->getVipButton());
    ASSERT_TRUE(pumpUntil([&] { return tierRequests().size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(tierRequests().back(), "1");
    EXPECT_TRUE(scene->getVipLayer()->isVisible());
    EXPECT_FALSE(scene->getSvipLayer()->isVisible());
    EXPECT_EQ(scene->getDetailPicture(), BuyVipScene::kVipDetailPicture);
    // Had the loaded banners taken the focus, it would now be on one of them. Entering the banners
    // takes a click on the tier's button, as the back key test does.
    EXPECT_EQ(FocusManager::getFocusedWidget(), scene->getVipButton()) << "focus moves do not enter the banners";
    // Three moves between two loaded tiers, ending on SVIP, so the checks after the loop expect
    // the SVIP layer and picture again.
    for (Widget* button : {scene->getSvipButton(), scene->getVipButton(), scene->getSvipButton()}) {
        FocusManager::setFocus(button);
        pump.frames(1);
    }
    EXPECT_EQ(tierRequests().size(), 2u);
    EXPECT_TRUE(scene->getSvipLayer()->isVisible());
    // The picture follows the tier, but its size must not: the swap from VIP back to SVIP leaves
    // the background at 1400 x 830.
    EXPECT_EQ(scene->getDetailPicture(), BuyVipScene::kSvipDetailPicture);
    // The detail picture keeps its first size.
    EXPECT_EQ(scene->getDetailBackground()->getContentSize(), cocos2d::Size(1400, 830));
}

TEST_F(VipScene, BackLeavesTheBannersFirstThenShowsTheAdvertOrLeaves) {
    // The advert flag stands for two results at once: with it the dialog shows and the page stays,
    // without it no dialog shows and the page is left.
    struct Case {
        const char* name;
        int popupEnable;
        bool svip;
        bool advert;
    };
    const Case cases[] = {{"advert for a user without SVIP", 1, false, true},
                          {"an SVIP user never sees it", 1, true, false},
                          {"no advert to show", 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each round, because MyUser is shared state and the second case's membership would
        // otherwise carry over into the third.
        MyUser::setSvip(c.svip);
        BuyVipScene* scene = open(c.popupEnable);
        ASSERT_NE(scene, nullptr);
        // A click on the loaded tier moves into its banners; left goes back.
        click(scene->getSvipButton());
        pump.frames(2);
        Widget* first = scene->getSvipLayer()->getFirstItem();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(FocusManager::getFocusedWidget(), first);
        keysInUse();
        release(cocos2d::EventKeyboard::KeyCode::KEY_LEFT_ARROW);
        EXPECT_EQ(FocusManager::getFocusedWidget(), scene->getSvipButton());

        // The left arrow has just moved the focus out, so it is put back on the banner to try the
        // second way out, the back stroke.
        FocusManager::setFocus(first);
        padStroke(1005);
        // The first stroke gives the focus to the tier button the banners were entered from. With
        // the focus there, the same stroke means leaving the page, which is where the advert may
        // step in.
        EXPECT_EQ(FocusManager::getFocusedWidget(), scene->getBackFocusTarget());
        EXPECT_EQ(scene->getBackFocusTarget(), scene->getSvipButton());
        ASSERT_TRUE(onPage(scene)) << "the first back stays on the page";
        padStroke(1005);
        pump.frames(2);
        EXPECT_EQ(shown<ShowZervaAdDialog>() != nullptr, c.advert);
        EXPECT_EQ(onPage(scene), c.advert);
        // Both outcomes are cleared up here: the advert dialog if it opened, then the page if it
        // still stands, so the next case starts from the root page.
        closeEveryDialog();
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

TEST_F(VipScene, TheMembershipLinesFollowEveryLobbyEventWhileThePageIsShown) {
    BuyVipScene* scene = open();
    ASSERT_NE(scene, nullptr);
    const std::string none = Utils::getString("non_purchased_vip_lab");
    // Each line is made of several text pieces: the label comes first and the value last, so
    // back() reads the value alone.
    EXPECT_EQ(piecesOf(scene->getSvipLine()).back(), none);
    EXPECT_EQ(piecesOf(scene->getVipLine()).back(), none);
    EXPECT_EQ(piecesOf(scene->getUserIdLine()).back(), "10001");

    // Changing MyUser does not touch the page by itself; the lobby event is what makes it read the
    // membership again.
    MyUser::setVip(true);
    MyUser::setVipValidTime(1800000000);
    cocos2d::EventDispatcher* events = cocos2d::Director::getInstance()->getEventDispatcher();
    // Custom events reach their listeners before dispatchCustomEvent returns, so the lines can be
    // checked without running a frame.
    events->dispatchCustomEvent("GLS_EventCuscomName", nullptr);
    const std::string vipEnds =
        Utils::formatLocalized("vip_expiration_time_lab", Utils::formatDate(1800000000).c_str());
    // The two memberships are independent: a VIP date must not show up in the SVIP line.
    EXPECT_EQ(piecesOf(scene->getSvipLine()).back(), none);
    EXPECT_EQ(piecesOf(scene->getVipLine()).back(), vipEnds);

    MyUser::setSvip(true);
    MyUser::setSvipValidTime(1900000000);
    events->dispatchCustomEvent("GLS_EventCuscomName", nullptr);
    EXPECT_EQ(piecesOf(scene->getSvipLine()).back(),
              Utils::formatLocalized("vip_expiration_time_lab", Utils::formatDate(1900000000).c_str()));
    EXPECT_EQ(piecesOf(scene->getSvipLine()).front(), Utils::getString("svip_lab") + ":");

    // Covered by another page, the events do not reach it.
    cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
    // pushScene takes effect at the next drawn frame, so the page is covered, and gives up its
    // listener, after frames have run.
    pump.frames(2);
    EXPECT_FALSE(scene->isListeningToLobby());
}

TEST_F(VipScene, APageThatFailsStaysRequestableAndTheSalteroChannelLeavesAtOnce) {
    // This refusal stands for every later request too, so neither tier can load in this first
    // part.
    api.answer("VipPage", "index", R"({"ret":3,"msg":"维护中"})");
    BuyVipScene* scene = BuyVipScene::create();
    cocos2d::Director::getInstance()->pushScene(scene);
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    // The toast is the server's message followed by its ret code in brackets.
    EXPECT_EQ(toasts(), std::vector<std::string>{"维护中(3)"});
    FocusManager::setFocus(scene->getVipButton());
    FocusManager::setFocus(scene->getSvipButton());
    // One request from opening, one from focusing VIP and one from focusing SVIP again make 3: a
    // failed tier does not count as loaded, so coming back to it asks again.
    ASSERT_TRUE(pumpUntil([&] { return tierRequests().size() == 3; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(5);
    EXPECT_EQ(tierRequests().size(), 3u) << "the focus given back after a failure asks nothing again";
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(2);

    useChannel("saltero");
    clearToasts();
    // The request log still holds the three from above, so the check for the channel compares with
    // this count instead of zero.
    const size_t before = tierRequests().size();
    cocos2d::Director::getInstance()->pushScene(BuyVipScene::create());
    // Nobody presses back here: the page takes itself off again, with a toast as the reason and
    // without asking for a tier.
    ASSERT_TRUE(pumpUntil([&] { return runningPage() == root; }));
    EXPECT_EQ(toasts(), std::vector<std::string>{Utils::getString("homepage_not_implement")});
    EXPECT_EQ(tierRequests().size(), before);
}

TEST_F(VipScene, CreatingWithAnIdGivesThePlainPage) {
    api.answer("VipPage", "index", bannersBody(0));
    BuyVipScene* withId = BuyVipScene::create(5);
    ASSERT_NE(withId, nullptr);
    // The id adds nothing to the page, which shows as an equal number of children with and without
    // it.
    EXPECT_EQ(withId->getChildrenCount(), BuyVipScene::create()->getChildrenCount());
}

TEST_F(VipScene, BannersTakeTheirPlaceholderPlaceAndFrameFromTheirSize) {
    struct Case {
        int x, w, h;
        const char* placeholder;
        float centreX;
    };
    // The centre is x plus half the width in whole numbers: 11 + 100 / 2 = 61, and 101 / 2 = 50,
    // not 50.5. The pairs 190 and 191 wide check that one more pixel changes the placeholder from
    // little to middle, while 101 x 100 still gets the little one.
    const Case cases[] = {{0, 190, 190, "homepage_little.png", 95},
                          {0, 191, 190, "homepage_middle.png", 95},
                          {0, 390, 390, "homepage_big.png", 195},
                          {0, 400, 300, "homepage_middle.png", 200},
                          {11, 100, 100, "homepage_little.png", 61},
                          {0, 101, 100, "homepage_little.png", 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_STREQ(VipPremissionBanelItem::placeholderFrame(c.w, c.h), c.placeholder);
        VipPremissionImageViewItem* item = VipPremissionImageViewItem::create(banner(c.x, 0, c.w, c.h));
        ASSERT_NE(item, nullptr);
        EXPECT_FLOAT_EQ(item->getPositionX(), c.centreX);
        auto* holder = item->getChildByTag(VipPremissionBanelItem::kTagPlaceholder);
        ASSERT_NE(holder, nullptr);
        // Measured from the banner's own corner, so x plays no part: the banner at x 11 has its
        // placeholder at (50, 50).
        EXPECT_EQ(holder->getPosition(), cocos2d::Vec2(static_cast<float>(c.w / 2), static_cast<float>(c.h / 2)));
        auto* frame = item->getChildByTag(VipPremissionBanelItem::kTagFocusFrame);
        ASSERT_NE(frame, nullptr);
        // The frame is 10 larger than the banner in both directions, 200 x 200 for 190 x 190, and
        // stays hidden until the banner has the focus.
        EXPECT_EQ(frame->getContentSize(), cocos2d::Size(c.w + 10.0f, c.h + 10.0f));
        EXPECT_FALSE(frame->isVisible());
        EXPECT_FALSE(item->hasMark()) << "the red dot is made hidden";
    }
}

TEST_F(VipScene, OnlyRemoteOrPlainResourcePicturesAreLoaded) {
    struct Case {
        std::string address;
        std::string loaded;  // the file the banner shows at once
        bool downloads;
    };
    // A remote address shows the background picture until its download ends, with the scheme
    // matched in either case. A plain relative resource path is loaded at once. Parent steps,
    // absolute paths, drive letters and file addresses keep the background and download nothing.
    const Case cases[] = {
        {pictures.url("/banner.png"), "homepage_image_background.png", true},
        {"HTTP" + pictures.url("/banner.png").substr(4), "homepage_image_background.png", true},
        {"image/zerva_small_gcoin.png", "image/zerva_small_gcoin.png", false},
        {"../zerva_small_gcoin.png", "homepage_image_background.png", false},
        {"image/../../etc/passwd", "homepage_image_background.png", false},
        {"/etc/passwd", "homepage_image_background.png", false},
        {"C:\\Windows\\x.png", "homepage_image_background.png", false},
        {"file:///etc/passwd", "homepage_image_background.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        VipPremissionImageViewItem* item = VipPremissionImageViewItem::create(banner(0, 0, 200, 100, c.address));
        ASSERT_NE(item, nullptr);
        root->addChild(item);
        // Checked before a frame has run, so this is the picture chosen at creation and not the
        // result of a download.
        EXPECT_EQ(item->getFileName(), c.loaded);
        auto* holder = item->getChildByTag(VipPremissionBanelItem::kTagPlaceholder);
        if (c.downloads) {
            EXPECT_TRUE(pumpUntil([&] { return !holder->isVisible(); })) << "the picture replaces the placeholder";
        } else {
            pump.frames(3);
            // This holds for the local picture as well: its file is loaded, yet the placeholder is
            // hidden by a finished download alone.
            EXPECT_TRUE(holder->isVisible());
        }
        item->removeFromParent();
    }
}

TEST_F(VipScene, AFocusedBannerComesToTheFrontWithItsColumnAndLinksToItsTarget) {
    BuyVipScene* scene = open();
    ASSERT_NE(scene, nullptr);
    keysInUse();
    const auto& items = scene->getSvipLayer()->getListView()->getItems();
    // The list reads spacer, column, column, spacer, so the first real column is item 1.
    ASSERT_EQ(items.size(), 4u) << "two spacers around two columns";
    auto* column = dynamic_cast<VipPremissionModule*>(items.at(1));
    ASSERT_NE(column, nullptr);
    auto* top = dynamic_cast<VipPremissionBanelItem*>(column->getChildByTag(0));
    auto* low = dynamic_cast<VipPremissionBanelItem*>(column->getChildByTag(1));
    ASSERT_TRUE(top && low);
    EXPECT_EQ(top->getLeftFocusWidget(), scene->getSvipButton());
    // INVALIDP is a link that blocks the direction, while nullptr means that no link was set. The
    // lower banner needs the block, or Down could carry the focus out of the banners.
    EXPECT_EQ(low->getDownFocusWidget(), Widget::INVALIDP) << "the bottom row leads nowhere down";
    EXPECT_EQ(top->getDownFocusWidget(), nullptr);

    FocusManager::setFocus(low);
    pump.frames(1);
    // Z order counts among siblings only: the banner has to rise within its column and the column
    // within the list, or the neighbouring column could cover the focus frame.
    EXPECT_EQ(low->getLocalZOrder(), INT_MAX);
    EXPECT_EQ(column->getLocalZOrder(), INT_MAX);
    EXPECT_TRUE(low->getChildByTag(VipPremissionBanelItem::kTagFocusFrame)->isVisible());
    release(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), low);
    FocusManager::setFocus(top);
    pump.frames(1);
    EXPECT_EQ(low->getLocalZOrder(), 0);
    EXPECT_FALSE(low->getChildByTag(VipPremissionBanelItem::kTagFocusFrame)->isVisible());
    EXPECT_EQ(column->getLocalZOrder(), INT_MAX) << "the column follows its focused banner";

    // A banner opens its action through the router: action 5 is this page.
    std::vector<std::string> opened;
    // Takes the place of the page registered for action 5. It notes the v_id read from the
    // banner's param and returns null, so no page opens over this one.
    registerPage(5, [&](const PageParams& p) -> cocos2d::ZervaVirtualScene* {
        opened.push_back(std::to_string(p.params.v_id()));
        return nullptr;
    });
    click(top);
    pump.frames(1);
    // The handler holds a reference to the local list opened, so it has to be gone before the test
    // returns.
    registerPage(5, nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"1"}) << "the banner's action and parameters as received";
}

TEST(DialogInfoBk, TheNotchPointsAtTheCardAndTheEdgesFillTheRest) {
    DialogInfoBk* frame = DialogInfoBk::create();
    ASSERT_NE(frame, nullptr);
    // Created objects are autoreleased; the test holds its own reference to frame and card and
    // gives both back at the end.
    frame->retain();
    auto* card = Widget::create();
    card->retain();

    // 486 is half of the frame's 972, so the notch sits in the middle and both edges come out
    // equally wide.
    frame->setArrowTarget(card, 486);
    EXPECT_EQ(frame->getUpFocusWidget(), card);
    EXPECT_EQ(frame->getNormalNotch()->getPositionX(), 486);
    EXPECT_EQ(frame->getSelectNotch()->getPositionX(), 486);
    EXPECT_FLOAT_EQ(frame->getNormalLeft()->getContentSize().width, frame->getNormalRight()->getContentSize().width);
    const float notch = frame->getNormalNotch()->getContentSize().width;
    EXPECT_FLOAT_EQ(frame->getNormalLeft()->getContentSize().width, 486 - notch / 2);
    EXPECT_FLOAT_EQ(frame->getNormalLeft()->getContentSize().height, DialogInfoBk::kEdgeHeight);
    EXPECT_TRUE(frame->getNormalBox()->isVisible());
    EXPECT_FALSE(frame->showsFocusedLook());

    frame->setArrowTarget(card, 200);
    EXPECT_FLOAT_EQ(frame->getNormalLeft()->getContentSize().width, 200 - notch / 2);
    // Left edge, notch and right edge always add up to 972: with the notch at 200, the left one
    // takes 200 less half a notch and the right one 772 less half a notch.
    EXPECT_FLOAT_EQ(frame->getNormalRight()->getContentSize().width, 972 - (notch / 2 + 200));
    // A centre at or left of the frame's edge moves nothing.
    frame->setArrowTarget(card, -20);
    EXPECT_EQ(frame->getNormalNotch()->getPositionX(), 200);
    // A null card only clears the up link.
    frame->setArrowTarget(nullptr, 300);
    EXPECT_EQ(frame->getUpFocusWidget(), nullptr);
    // The position 300 was valid, but without a card it is ignored and the notch stays at 200.
    EXPECT_EQ(frame->getNormalNotch()->getPositionX(), 200);
    EXPECT_EQ(frame->getLeftFocusWidget(), Widget::INVALIDP);
    EXPECT_EQ(frame->getRightFocusWidget(), Widget::INVALIDP);

    // The look follows the press state; disabled shows the normal look.
    frame->setHighlighted(true);
    EXPECT_TRUE(frame->showsFocusedLook());
    frame->setHighlighted(false);
    EXPECT_FALSE(frame->showsFocusedLook());
    // Highlighted again first, so that the normal look after disabling comes from the disabled
    // state and not from a missing press.
    frame->setHighlighted(true);
    frame->setEnabled(false);
    EXPECT_FALSE(frame->showsFocusedLook());
    // The null card above has already cleared the frame's up link, so the card can go before the
    // frame.
    card->release();
    frame->release();
}

}  // namespace
