#include "catalogue/CatalogueHooks.h"

CatalogueHooks& catalogueHooks() {
    static CatalogueHooks hooks;
    return hooks;
}
