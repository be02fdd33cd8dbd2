// Placeholder: the match start of both arena halls (the checks, the server
// choice, the team choice of the card hall and the lobby's join result);
// the halls' buttons do nothing until its subsystem builds it.
#include "arena/GameArenaScene.h"
#include "arena/GameCardArenaScene.h"

void GameArenaScene::onStartClicked() {}
void GameArenaScene::onReselectClicked() {}
void GameArenaScene::onJoinResult(int) {}

void GameCardArenaScene::onStartClicked() {}
void GameCardArenaScene::onReselectClicked() {}
void GameCardArenaScene::onJoinResult(int) {}
