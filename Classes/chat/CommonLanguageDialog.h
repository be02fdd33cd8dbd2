#pragma once

#include <string>
#include <vector>

#include "ui/BigDialogMessage.h"
#include "ui/WidgetsForward.h"

class TextInput;

// The quick phrases of the chat dialog: the entry to write one's own, the
// user's own phrases (at most five, newest first) and the service's, in
// that order. The user's phrases are stored in "Chat_CommonSentence" joined
// by "," with no escaping, as earlier versions stored them: a phrase with a
// comma comes back as several.
class CommonLanguageDialog : public BigDialogMessage {
public:
    static constexpr const char* kName = "CommonLanguageDialog";
    static constexpr size_t kKeptPhrases = 5;

    // Reads the service's phrases once, now.
    static CommonLanguageDialog* create(std::vector<std::string>* serverPhrases);

    bool init() override;

    // The user's stored phrases, newest first.
    static std::vector<std::string> userPhrases();
    // Puts the phrase in front and keeps the newest five.
    static void savePhrase(const std::string& phrase);

    cocos2d::ui::ListView* getList() const { return list; }

private:
    friend struct CreateNodeAccess;
    explicit CommonLanguageDialog(std::vector<std::string>* phrases)
        : BigDialogMessage(nullptr), serverPhrases(phrases) {}

    std::vector<std::string>* serverPhrases;
    cocos2d::ui::ListView* list = nullptr;
};

// The small dialog in which the user writes a quick phrase of his own (12
// characters at most); saving stores it and reopens the phrase list.
class CustomCommonSentenceDialog : public BigDialogMessage {
public:
    static constexpr int kMaxLength = 12;

    static CustomCommonSentenceDialog* create();

    bool init() override;
    void layoutButtons() override;

    TextInput* getInput() const { return input; }
    void save();

private:
    friend struct CreateNodeAccess;
    CustomCommonSentenceDialog() : BigDialogMessage(nullptr, false) {}

    TextInput* input = nullptr;
};
