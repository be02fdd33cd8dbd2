#pragma once

// Registers the catalogue pages with the page registry; called once at launch.
void registerCataloguePages();
