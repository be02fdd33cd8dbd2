/*
 * Turns an XML string table into two maps, single texts and lists of texts, and answers lookups by
 * key from the first. loadLanguage reads the file and hands its text to loadFromText, which parses
 * into local maps and moves them into the members only once the whole text has proved good. Both
 * loads begin by emptying the maps and dropping the missing-key listener, so a listener has to be
 * set again after each load. Nothing here takes a lock.
 */
#include "core/LanguageManager.h"

#include "core/ResourceText.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <memory>
#include <sstream>

namespace pt = boost::property_tree;

namespace {
std::unique_ptr<LanguageManager>& instanceSlot() {
    static std::unique_ptr<LanguageManager> instance;
    return instance;
}
} // namespace

LanguageManager* LanguageManager::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new LanguageManager());
    }
    return slot.get();
}

// Pointers handed out by getInstance dangle after this; the next getInstance makes a new manager
// with an empty table.
void LanguageManager::destroyInstance() { instanceSlot().reset(); }

bool LanguageManager::loadLanguage(const std::string& language) {
    // Cleared here as well, since a file that cannot be read returns before loadFromText would do
    // it.
    strings_.clear();
    arrays_.clear();
    missingKeyListener_ = nullptr;
    const std::string path = "strings/" + language + "/strings.xml";
    std::string text;
    if (!ResourceText::read(path, text)) {
        lastError_ = "string table \"" + path + "\" is missing or unreadable";
        return false;
    }
    if (!loadFromText(text)) {
        lastError_ = "string table \"" + path + "\": " + lastError_;
        return false;
    }
    return true;
}

bool LanguageManager::loadFromText(const std::string& xml) {
    strings_.clear();
    arrays_.clear();
    lastError_.clear();
    missingKeyListener_ = nullptr;
    std::map<std::string, std::string> strings;
    std::map<std::string, std::vector<std::string>> arrays;
    try {
        std::istringstream stream(xml);
        pt::ptree tree;
        pt::read_xml(stream, tree);
        const pt::ptree& resources = tree.get_child("resources");
        for (const auto& [tag, child] : resources) {
            if (tag == "string") {
                // A name used twice keeps its last text; an element without a name throws and
                // fails the whole load.
                strings[child.get<std::string>("<xmlattr>.name")] = child.data();
            } else if (tag == "string-array") {
                std::vector<std::string> items;
                for (const auto& [itemTag, item] : child) {
                    // The parser lists comments and the attribute block as children beside the
                    // items; without this check each would add an entry to the array.
                    if (itemTag != "<xmlcomment>" && itemTag != "<xmlattr>") {
                        items.push_back(item.data());
                    }
                }
                arrays[child.get<std::string>("<xmlattr>.name")] = std::move(items);
            }
        }
    } catch (const pt::ptree_bad_path& e) {
        // ptree_bad_path derives from ptree_error, so it has to be caught first to get its own
        // message.
        lastError_ = std::string("missing element or name: ") + e.what();
        return false;
    } catch (const pt::ptree_error& e) {
        lastError_ = std::string("malformed XML: ") + e.what();
        return false;
    }
    strings_ = std::move(strings);
    arrays_ = std::move(arrays);
    return true;
}

std::string LanguageManager::getString(const std::string& key) const {
    const auto it = strings_.find(key);
    if (it != strings_.end()) return it->second;
    // An empty key names no text: it yields the empty text, as a page that
    // has nothing to say there wants.
    if (missingKeyListener_ && !key.empty()) missingKeyListener_(key);
    return key;
}

bool LanguageManager::hasString(const std::string& key) const { return strings_.count(key) != 0; }
