/*
 * Compares nodes by the rects they cover in world space, whatever their parents. Both checks build
 * on screenRect and name the two rects when they fail.
 */
#include "api_support/LayoutChecks.h"

#include <algorithm>
#include <sstream>

#include "2d/CCNode.h"

namespace webapi_test {

namespace {

std::string describe(const cocos2d::Rect& r) {
    std::ostringstream out;
    out << "(" << r.getMinX() << ", " << r.getMinY() << ") - (" << r.getMaxX() << ", " << r.getMaxY() << ")";
    return out.str();
}

}  // namespace

cocos2d::Rect screenRect(const cocos2d::Node* node) {
    const cocos2d::Size size = node->getContentSize();
    const cocos2d::Vec2 a = node->convertToWorldSpace(cocos2d::Vec2::ZERO);
    const cocos2d::Vec2 b = node->convertToWorldSpace(cocos2d::Vec2(size.width, size.height));
    // A mirrored node swaps its corners, so the smaller coordinate is taken as the origin and the
    // size is made positive.
    return cocos2d::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

::testing::AssertionResult standsInside(const cocos2d::Node* inner, const cocos2d::Node* outer) {
    const cocos2d::Rect in = screenRect(inner);
    const cocos2d::Rect out = screenRect(outer);
    constexpr float kSlack = 0.5f;
    // An edge may reach out by up to 0.5: for an outer right edge at 100, 100.5 passes and 100.6
    // fails.
    if (in.getMinX() >= out.getMinX() - kSlack && in.getMaxX() <= out.getMaxX() + kSlack &&
        in.getMinY() >= out.getMinY() - kSlack && in.getMaxY() <= out.getMaxY() + kSlack) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << describe(in) << " reaches out of " << describe(out);
}

::testing::AssertionResult standApart(const cocos2d::Node* a, const cocos2d::Node* b) {
    const cocos2d::Rect ra = screenRect(a);
    const cocos2d::Rect rb = screenRect(b);
    // The shared width and height are negative where there is a gap. Rects spanning 0 to 100 and
    // 99.75 to 200 share a width of 0.25, which still counts as apart; an overlap needs more than
    // 0.5 both ways.
    const float width = std::min(ra.getMaxX(), rb.getMaxX()) - std::max(ra.getMinX(), rb.getMinX());
    const float height = std::min(ra.getMaxY(), rb.getMaxY()) - std::max(ra.getMinY(), rb.getMinY());
    if (width <= 0.5f || height <= 0.5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(ra) << " overlaps " << describe(rb);
}

}  // namespace webapi_test
