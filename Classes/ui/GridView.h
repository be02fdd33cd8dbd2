#pragma once

#include <vector>

#include "extension/CCTableView.h"

namespace cocos2d {
class EventListenerMouse;
class EventMouse;
} // namespace cocos2d

// A recycling table laid out as a grid: a vertical grid shows `columns`
// cells per row, a horizontal one `rows` cells per column. Only the cells
// of the lines in view exist; the engine table recycles the others.
class GridView : public cocos2d::extension::TableView {
public:
    static GridView* create(cocos2d::extension::TableViewDataSource* dataSource, cocos2d::Size size);
    static GridView* create(cocos2d::extension::TableViewDataSource* dataSource, cocos2d::Size size,
                            cocos2d::Node* container);

    GridView() = default;
    ~GridView() override;

    bool initWithViewSize(cocos2d::Size size, cocos2d::Node* container = nullptr) override;

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;

    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;

    std::vector<cocos2d::Vec2> cellPositions;
    cocos2d::Size cellSize;
    int cellCount = 0;
    int rows = 0;
    int columns = 0;
    float wheelMargin = 0;
    float wheelStep = 200;

protected:
    long __indexFromOffset(cocos2d::Vec2 offset) override;
    long _indexFromOffset(cocos2d::Vec2 offset) override;
    cocos2d::Vec2 __offsetFromIndex(ssize_t index) override;
    cocos2d::Vec2 _offsetFromIndex(ssize_t index) override;
    void _setIndexForCell(ssize_t index, cocos2d::extension::TableViewCell* cell) override;
    void _updateCellPositions() override;
    void _updateContentSize() override;

private:
    // A grid without lines (no cells per line along its direction, or a
    // zero cell size) lays nothing out and requests no cells.
    bool hasLines() const;
    void refreshCellMetrics();
    cocos2d::Size sizeOfCell(ssize_t index);
    void installWheelListener();
    void onMouseScroll(cocos2d::EventMouse* event);
    void showVerticalLines(ssize_t count, const cocos2d::Vec2& offset);
    void showHorizontalLines(ssize_t count, const cocos2d::Vec2& offset);
};
