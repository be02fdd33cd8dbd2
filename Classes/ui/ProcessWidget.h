#pragma once

#include "ui/UILayout.h"

// Progress indicators made by type number: 0 a horizontal strip that fills,
// 1 the looping busy animation.
class ProcessWidget : public cocos2d::ui::Layout {
public:
    enum Type { kStripHorizontal = 0, kShade = 1 };

    // Null for an unknown type.
    static ProcessWidget* create(int type);

    // Progress as a fraction from 0 to 1.
    virtual void setProgress(float progress) = 0;
};

class StripHorizontalProcessWidget : public ProcessWidget {
public:
    static constexpr int kTagBackground = 1;
    static constexpr int kTagBar = 2;
    static constexpr int kTagLight = 3;

    static StripHorizontalProcessWidget* create();
    bool init() override;
    void setProgress(float p) override;
    float getProgress() const { return progress; }
    void setContentSize(const cocos2d::Size& size) override;

protected:
    StripHorizontalProcessWidget() = default;
    void placeBar();

    float progress = 0;
};

class ZervaShadeProcessWidget : public ProcessWidget {
public:
    static ZervaShadeProcessWidget* create();
    bool init() override;
    void setProgress(float) override {}

protected:
    ZervaShadeProcessWidget() = default;
};
