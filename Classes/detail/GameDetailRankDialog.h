#pragma once

#include <vector>

#include "api/records/media.h"
#include "ui/Dialog.h"

class GameDetailRankGridView;

// The whole ranking of a game over its detail page: the first ten players
// the preview received, two to a row, each with his place. It asks nothing
// of its own; an empty ranking shows three "no ranking" rows.
class GameDetailRankDialog : public Dialog {
public:
    static constexpr float kWidth = 1149;
    static constexpr float kHeight = 786;

    static GameDetailRankDialog* create(std::vector<ptc::game_user_entity> ranking);

    bool init() override;
    void onEnter() override;

    GameDetailRankGridView* getGridView() const { return gridView; }

protected:
    friend struct CreateNodeAccess;
    explicit GameDetailRankDialog(std::vector<ptc::game_user_entity> list)
        : Dialog(nullptr), ranking(std::move(list)) {}
    ~GameDetailRankDialog() override = default;

private:
    std::vector<ptc::game_user_entity> ranking;
    GameDetailRankGridView* gridView = nullptr;
};
