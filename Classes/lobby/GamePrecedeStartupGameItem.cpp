/*
 * Reports success at once, without reading the parameter.
 */
#include "lobby/GamePrecedeStartupGameItem.h"

void GamePrecedeStartupGameItem::Do(PrecedeParam*) { report(true); }
