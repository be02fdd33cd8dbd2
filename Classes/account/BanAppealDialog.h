// The appeal of a banned user: the reason (at least 10 UTF-16 units, at most
// 500) and a contact, sent to the service with the account id and the kind of
// ban (1 chat, 2 a game from the queue, 3 the account or a game from the
// pre-start check). The form closes as soon as a valid appeal is sent; the
// answer comes as a toast.
#pragma once

#include <string>

#include "ui/BigDialog.h"

class TextInput;

class BanAppealDialog : public BigDialog {
public:
    static constexpr int kChatBan = 1;
    static constexpr int kQueueGameBan = 2;
    static constexpr int kAccountBan = 3;
    static constexpr size_t kShortestReason = 10;
    static constexpr size_t kLongestReason = 500;
    static constexpr size_t kLongestContact = 50;

    static BanAppealDialog* create(std::string accountId, int type);
    ~BanAppealDialog() override;

    bool init() override;

    const std::string& getAccountId() const { return accountId; }
    int getType() const { return type; }
    TextInput* getReasonInput() const { return reasonInput; }
    TextInput* getContactInput() const { return contactInput; }

    void submit();

private:
    friend struct CreateNodeAccess;
    BanAppealDialog(std::string account, int appealType)
        : BigDialog(nullptr), accountId(std::move(account)), type(appealType) {}

    std::string accountId;
    int type = 0;
    TextInput* reasonInput = nullptr;
    TextInput* contactInput = nullptr;
};
