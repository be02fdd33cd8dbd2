#pragma once

// Registers the task and help pages with the page registry; called once at launch.
void registerTasksPages();
