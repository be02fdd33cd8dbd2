#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The localized string table of the current language ("strings/<language>/strings.xml").
class LanguageManager {
public:
    static LanguageManager* getInstance();
    static void destroyInstance();

    // Replaces the table with the file of that language. A missing or
    // malformed file leaves the table empty and returns false with the reason
    // in lastError(); the launch treats that as fatal.
    bool loadLanguage(const std::string& language);
    // Same, from the XML text itself.
    bool loadFromText(const std::string& xml);

    // The text stored under the key, or the key itself (and the listener
    // below hears of a key that is not empty).
    std::string getString(const std::string& key) const;
    bool hasString(const std::string& key) const;
    const std::map<std::string, std::vector<std::string>>& getStringArrays() const { return arrays_; }
    const std::string& lastError() const { return lastError_; }

    // Told of every key looked up that the table lacks: a page would show
    // the key itself. Kept until the next load, since a key missing from one
    // table says nothing of another.
    using MissingKeyListener = std::function<void(const std::string& key)>;
    void setMissingKeyListener(MissingKeyListener listener) { missingKeyListener_ = std::move(listener); }

private:
    LanguageManager() = default;

    std::map<std::string, std::string> strings_;
    std::map<std::string, std::vector<std::string>> arrays_;
    std::string lastError_;
    MissingKeyListener missingKeyListener_;
};
