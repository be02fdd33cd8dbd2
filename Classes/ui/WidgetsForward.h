#pragma once

// The engine's widget classes by name alone, for headers that only hold or
// pass them by pointer: a widget's own header brings the whole widget base
// with it, and every page that includes such a header would pay for it.
namespace cocos2d {
namespace ui {
class Button;
class ImageView;
class Layout;
class ListView;
class LoadingBar;
class PageView;
class RichElement;
class RichElementImage;
class RichElementText;
class RichText;
class Scale9Sprite;
class ScrollView;
class Text;
class TextField;
class Widget;
}  // namespace ui
}  // namespace cocos2d
