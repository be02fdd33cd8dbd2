/*
 * Reports success as soon as it runs, without reading its parameters.
 */
#include "start/GamePrecedeStartupGameItem.h"

void GamePrecedeStartupGameItem::Do(PrecedeParam*) { report(true); }
