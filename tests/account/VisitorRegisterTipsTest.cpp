// The guest's register-first dialog as its callers show it: the button row
// by the gap rule, the focus, and the ways it closes.
#include "SecurityTestSupport.h"
#include "api_support/PictureWords.h"

#include <algorithm>
#include <string>
#include <vector>

#include "account/VisitorRegisterTipsDialog.h"
#include "core/Utils.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

namespace {

using namespace security_test;

struct RowCase {
    const char* name;
    std::vector<std::string> titles;  // added in order, the last one focused
    std::vector<float> lefts;         // the buttons' x within the content; none: wider than it
};

class TipsRow : public SecurityTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(TipsRow, SpreadsTheButtonsWithEqualGapsAndFocusesTheAskedOne) {
    const RowCase& c = GetParam();
    VisitorRegisterTipsDialog* tips = VisitorRegisterTipsDialog::create(nullptr);
    ASSERT_NE(tips, nullptr);
    for (size_t i = 0; i < c.titles.size(); ++i) tips->addButton(c.titles[i], i + 1 == c.titles.size());
    tips->show();
    pump.step(0);
    ASSERT_EQ(findDialog<VisitorRegisterTipsDialog>(), tips);

    const size_t expected = c.titles.empty() ? 1 : c.titles.size();
    ASSERT_EQ(tips->getButtonCount(), expected);
    for (size_t i = 0; i < expected; ++i) {
        const cocos2d::ui::Button* button = tips->getButton(static_cast<int>(i));
        if (i < c.lefts.size()) {
            EXPECT_NEAR(button->getPosition().x, c.lefts[i], 0.5f) << i;
        }
        EXPECT_EQ(button->getPosition().y, VisitorRegisterTipsDialog::kButtonBottom) << i;
    }
    if (c.lefts.empty()) {
        // The gap turns negative: the row starts left of the content and the
        // buttons overlap by the same gap.
        const cocos2d::ui::Button* first = tips->getButton(0);
        const cocos2d::ui::Button* second = tips->getButton(1);
        const float gap = first->getPosition().x;
        EXPECT_LT(gap, 0);
        EXPECT_NEAR(second->getPosition().x - (gap + first->getContentSize().width), gap, 0.5f);
    }
    if (c.titles.empty()) {
        EXPECT_EQ(tips->getButton(0)->getTitleText(), Utils::getString("common_sure"));
    }
    EXPECT_EQ(FocusManager::getFocusedWidget(), tips->getButton(static_cast<int>(expected - 1)));
    EXPECT_TRUE(tips->getButton(static_cast<int>(expected - 1))->isFocused()) << "the highlight once on screen";
}

// 303 is the narrowest button: three of them leave gaps of 60.
INSTANTIATE_TEST_SUITE_P(
    Buttons, TipsRow,
    ::testing::Values(RowCase{"None", {}, {423}},
                      RowCase{"ThreeNarrow", {"取消", "登录", "注册"}, {60, 423, 786}},
                      RowCase{"TooWide",
                              {"这是一个非常非常长的按钮标题文字内容啊", "这是一个非常非常长的按钮标题文字内容啊"},
                              {}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return info.param.name; });

TEST_F(SecurityTest, TheGuestTipsShowTheirTitleAndPictureAndCloseByButtonOrB) {
    const auto open = [&] {
        VisitorRegisterTipsDialog* tips = VisitorRegisterTipsDialog::create(nullptr);
        if (!tips) return tips;
        tips->addButton(Utils::getString("common_cancel"), false);
        tips->addButton(Utils::getString("common_register"), [](cocos2d::Ref*) {}, true);
        tips->show();
        pump.step(0);
        return tips;
    };
    VisitorRegisterTipsDialog* tips = open();
    ASSERT_NE(tips, nullptr);
    cocos2d::ui::Layout* content = tips->getContentLayout();
    EXPECT_EQ(content->getContentSize(), cocos2d::Size(1149, 786));
    auto* title = dynamic_cast<cocos2d::ui::Text*>(content->getChildByTag(DialogPanel::kTagTitle));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), Utils::getString("register_btn_title"));
    EXPECT_EQ(title->getPosition().y, 683);
    tips->setTitle("请先注册");
    EXPECT_EQ(title->getString(), "请先注册");
    EXPECT_EQ(webapi_test::descendantsOf<cocos2d::ui::Text>(content).size(), 1u) << "the title is made once";
    bool picture = false;
    for (auto* image : webapi_test::descendantsOf<cocos2d::ui::ImageView>(content)) {
        picture = picture || (image->getPosition() == cocos2d::Vec2(574.5f, 272) && image->getContentSize().height > 0);
    }
    EXPECT_TRUE(picture) << "the picture stands on the buttons' row";

    // The caller's own handler leaves it open; cancel closes it after its click.
    tapOn(tips->getButton(1));
    EXPECT_EQ(findDialog<VisitorRegisterTipsDialog>(), tips);
    tapOn(tips->getButton(0));
    ASSERT_TRUE(pumpUntil([&] { return findDialog<VisitorRegisterTipsDialog>() == nullptr; }));

    ASSERT_NE(open(), nullptr);
    padKey(1005);
    ASSERT_TRUE(pumpUntil([&] { return findDialog<VisitorRegisterTipsDialog>() == nullptr; }));
}

// What the dialog tells stands in words on its picture, under the shield
// and the phone: a heading and a line, where a sketch had bars.
TEST_F(SecurityTest, TheGuestTipsPictureWritesItsNote) {
    VisitorRegisterTipsDialog* tips = VisitorRegisterTipsDialog::create(nullptr);
    ASSERT_NE(tips, nullptr);
    tips->show();
    pump.step(0);
    std::vector<std::string> files;
    for (auto* image : webapi_test::descendantsOf<cocos2d::ui::ImageView>(tips->getContentLayout())) {
        files.push_back(image->getFileName());
    }
    ASSERT_NE(std::find(files.begin(), files.end(), VisitorRegisterTipsDialog::kPicture), files.end());
    EXPECT_GE(webapi_test::strokesAcross(VisitorRegisterTipsDialog::kPicture, 300, 332), 12) << "the heading";
    EXPECT_GE(webapi_test::strokesAcross(VisitorRegisterTipsDialog::kPicture, 342, 368), 12) << "the line under it";
    tips->dismiss();
}

}  // namespace
