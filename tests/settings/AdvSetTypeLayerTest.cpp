// An option group panel: rows top-down in record order with the separators
// between them, its height from the number of rows, the roller of record i
// under tag i, button rows, and a reset that reports only real moves.
#include <algorithm>
#include <memory>

#include "SettingsTestSupport.h"
#include "settings/AdvSetTypeLayer.h"
#include "ui/CHorizRollLayer.h"
#include "ui/UIImageView.h"
#include "ui/UIPageView.h"
#include "ui/UIText.h"

namespace settings_test {
namespace {

class AdvSetTypeLayerTest : public SettingsFixture {
protected:
    AdvSetTypeLayer* build(int count) {
        records.clear();
        std::vector<HorizRollItem*> plain;
        for (int i = 0; i < count; ++i) {
            records.push_back(std::make_unique<HorizRollItem>("row " + std::to_string(i), "desc",
                                                              std::vector<std::string>{"a", "b", "c"}));
            records.back()->setSelectedIndex(i % 3);
            records.back()->setDefaultIndex(0);
            records.back()->setOnChange([this, i](int index, CHorizRollLayer*) { changes.push_back({i, index}); });
            plain.push_back(records.back().get());
        }
        auto* panel = AdvSetTypeLayer::create("group", plain);
        root->addChild(panel);
        pump.frames(2);
        return panel;
    }
    // Every roller on its record's default with no turn under way.
    bool settled(AdvSetTypeLayer* panel) const {
        for (size_t i = 0; i < records.size(); ++i) {
            auto* row = dynamic_cast<CHorizRollLayer*>(panel->getChildByTag(static_cast<int>(i)));
            if (!row || row->getPageView()->isAutoScrolling() || shownIndex(row) != records[i]->getDefaultIndex())
                return false;
        }
        return true;
    }
    static std::vector<float> separatorHeights(AdvSetTypeLayer* panel) {
        std::vector<float> ys;
        for (auto* child : panel->getChildren()) {
            auto* image = dynamic_cast<cocos2d::ui::ImageView*>(child);
            if (image && image != panel->getBackground()) ys.push_back(image->getPositionY());
        }
        std::sort(ys.begin(), ys.end());
        return ys;
    }

    std::vector<std::unique_ptr<HorizRollItem>> records;
    std::vector<std::pair<int, int>> changes;
};

TEST_F(AdvSetTypeLayerTest, RowsStandTopDownWithSeparatorsBetweenThem) {
    struct Case {
        int rows;
        std::vector<float> rowY;  // record order
        std::vector<float> separators;
        float titleY, height;
    };
    for (const Case& c : std::vector<Case>{{1, {0}, {}, 158, 232}, {4, {354, 236, 118, 0}, {118, 236, 354}, 512, 586}}) {
        SCOPED_TRACE(c.rows);
        AdvSetTypeLayer* panel = build(c.rows);
        for (int i = 0; i < c.rows; ++i) {
            auto* row = dynamic_cast<CHorizRollLayer*>(panel->getChildByTag(i));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ("row " + std::to_string(i), records[static_cast<size_t>(i)]->getTitle());
            EXPECT_FLOAT_EQ(c.rowY[static_cast<size_t>(i)], row->getPositionY());
            EXPECT_FLOAT_EQ(8, row->getPositionX());
            EXPECT_EQ(i % 3, shownIndex(row)) << "on its record's selected choice";
        }
        EXPECT_EQ(c.separators, separatorHeights(panel));
        EXPECT_FLOAT_EQ(c.titleY, panel->getTitleText()->getPositionY());
        EXPECT_TRUE(panel->getTitleText()->isVisible());
        EXPECT_EQ("group", panel->getTitleText()->getString());
        EXPECT_FLOAT_EQ(c.height, panel->getContentSize().height);
        EXPECT_FLOAT_EQ(1409, panel->getContentSize().width);
        EXPECT_FLOAT_EQ(118.0f * static_cast<float>(c.rows), panel->getBackground()->getContentSize().height);
        EXPECT_TRUE(changes.empty()) << "binding a roller reports nothing";
        panel->removeFromParent();
    }
}

TEST_F(AdvSetTypeLayerTest, EmptyPanelKeepsItsTitleHidden) {
    AdvSetTypeLayer* panel = build(0);
    EXPECT_FALSE(panel->getTitleText()->isVisible());
    EXPECT_EQ(nullptr, panel->getChildByTag(0));
}

TEST_F(AdvSetTypeLayerTest, ResetMovesOnlyRowsAwayFromTheirDefaultAndKeepsTheTags) {
    AdvSetTypeLayer* panel = build(4);  // selected 0, 1, 2, 0
    auto* top = panel->getChildByTag(0);
    panel->resetToDefaults();
    ASSERT_TRUE(pumpUntil([&] { return changes.size() >= 2 && settled(panel); }));
    std::sort(changes.begin(), changes.end());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}), changes);
    EXPECT_EQ(top, panel->getChildByTag(0));
    changes.clear();
    panel->resetToDefaults();
    ASSERT_TRUE(pumpUntil([&] { return settled(panel); }));
    EXPECT_TRUE(changes.empty()) << "rows already on their default do not move";
}

TEST_F(AdvSetTypeLayerTest, OneChoiceRowIsAButton) {
    records.clear();
    int clicks = 0;
    records.push_back(std::make_unique<HorizRollItem>("clean", "desc", std::vector<std::string>{"go"}));
    records.back()->setOnClick([&](cocos2d::Ref*) { ++clicks; });
    auto* panel = AdvSetTypeLayer::create("group", {records.back().get()});
    root->addChild(panel);
    pump.frames(2);
    auto* row = dynamic_cast<CHorizRollLayer*>(panel->getChildByTag(0));
    pressWidget(row);
    EXPECT_EQ(1, clicks) << "Enter on the row";
    click(row->getPageView());
    EXPECT_EQ(2, clicks) << "a touch on its page view";
}

}  // namespace
}  // namespace settings_test
