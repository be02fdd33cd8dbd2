#pragma once

// The home page's pages for the page registry (action 20, another home
// page) and, until the action router comes, a router that opens the page
// registered for an action. Called once at launch.
void registerHomePages();
