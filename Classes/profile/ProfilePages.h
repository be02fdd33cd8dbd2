#pragma once

// Registers the profile pages and the share dialog; called once at launch.
void registerProfilePages();
