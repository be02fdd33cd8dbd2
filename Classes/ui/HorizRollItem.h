/*
 * Holds the texts, options, indices and callbacks of one settings row as plain data. The setters
 * just store, so code that changes a value must refresh the row and run the callbacks itself.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cocos2d {
class Ref;
}
class CHorizRollLayer;

// What one settings roller shows and whom it tells; the owner keeps it
// alive as long as the row exists.
class HorizRollItem {
public:
    using ChangeCallback = std::function<void(int index, CHorizRollLayer* row)>;
    using ClickCallback = std::function<void(cocos2d::Ref*)>;

    HorizRollItem(std::string title, std::string subtitle, std::vector<std::string> options)
        : title(std::move(title)), subtitle(std::move(subtitle)), options(std::move(options)) {}

    std::string getTitle() const { return title; }
    void setTitle(const std::string& text) { title = text; }
    std::string getSubtitle() const { return subtitle; }
    void setSubtitle(const std::string& text) { subtitle = text; }
    // Returns a copy, so editing the result changes nothing here until it goes back through
    // setOptions().
    std::vector<std::string> getOptions() const { return options; }
    void setOptions(const std::vector<std::string>& list) { options = list; }
    // May be empty; test it before calling.
    ChangeCallback getOnChange() const { return onChange; }
    void setOnChange(ChangeCallback callback) { onChange = std::move(callback); }
    int getSelectedIndex() const { return selectedIndex; }
    // Neither checks the index against the options nor calls onChange. After setOptions() with a
    // shorter list, the old index stays and may lie past the end.
    void setSelectedIndex(int index) { selectedIndex = index; }
    int getDefaultIndex() const { return defaultIndex; }
    void setDefaultIndex(int index) { defaultIndex = index; }
    ClickCallback getOnClick() const { return onClick; }
    void setOnClick(ClickCallback callback) { onClick = std::move(callback); }

private:
    std::string title;
    std::string subtitle;
    std::vector<std::string> options;
    ChangeCallback onChange;
    int selectedIndex = 0;
    int defaultIndex = 0;
    ClickCallback onClick;
};
