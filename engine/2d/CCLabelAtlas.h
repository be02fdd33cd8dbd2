#pragma once

#include "2d/CCNode.h"

#include <string>

namespace cocos2d {

class Texture2D;

// Text drawn from a character map picture: fixed-size cells in rows, the
// first cell holding startCharMap and the next ones the following codes.
// getCharRects() gives the texture cell of every shown character.
class LabelAtlas : public Node {
public:
    static LabelAtlas* create();
    static LabelAtlas* create(const std::string& string, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startCharMap);

    LabelAtlas();
    ~LabelAtlas() override;

    bool initWithString(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap);

    void setString(const std::string& label);
    const std::string& getString() const { return string_; }
    Texture2D* getTexture() const { return texture_; }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }

    // Texture cells (pixels, top-left origin) of the characters in order;
    // a character outside the map gets an empty rectangle and keeps its place.
    std::vector<Rect> getCharRects() const;
    // The same into a buffer the caller keeps across frames (emptied first).
    void fillCharRects(std::vector<Rect>& out) const;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    std::string string_;
    Texture2D* texture_ = nullptr;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startCharMap_ = 0;
};

} // namespace cocos2d
