#pragma once

// Registers the recharge pages with the page registry; called once at launch.
void registerRechargePages();
