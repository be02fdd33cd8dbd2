// Where a page's words stand: on its pictures, as the painter puts them
// there from their lines in the descriptions (Resource/spritesheet/
// texturepacker.txt for the frames of the sheet, pictures.txt for the loose
// "image/..." files), or in the labels over them; so a page's test can say
// that each of its words shows once.
#pragma once

#include <string>
#include <vector>

namespace cocos2d {
class Node;
}

namespace webapi_test {

struct PictureMarks {
    bool described = false;  // the name has a line
    std::string text;
    std::string badge;
    std::string icon;
    std::vector<std::string> captions;  // the words of each caption

    // Every word the picture carries: its badge, text and captions, in that
    // order; empty for a plain picture or one with only an icon.
    std::vector<std::string> words() const;
};

// A name starting with "image/" is a loose picture, any other a frame.
PictureMarks describedPicture(const std::string& name);

// The words the labels under a node write, the node's own included, parents
// before their children: texts, plain labels and button titles that are not
// empty.
std::vector<std::string> wordsWrittenOn(cocos2d::Node* node);

// The most separate strokes of light ink that one row of the picture file
// crosses within the band of rows [top, bottom) (counted from the top edge):
// a line of words crosses many, a painted bar one and a blank none.
int strokesAcross(const std::string& file, int top, int bottom);

}  // namespace webapi_test
