#pragma once

// Registers the purchase pages with the page registry; called once at launch.
void registerPurchasePages();
