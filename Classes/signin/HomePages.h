#pragma once

// The home page's pages for the page registry (action 20, another home
// page) and the action router behind every action number. Called once at
// launch.
void registerHomePages();
