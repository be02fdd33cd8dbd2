/*
 * Builds the store's two-picture guide through the shared createNode helper.
 */
#include "ninja/FirestEnterNinjaStoreDialog.h"

#include <new>

#include "core/CreateNode.h"

FirestEnterNinjaStoreDialog* FirestEnterNinjaStoreDialog::create() {
    return createNode<FirestEnterNinjaStoreDialog>();
}
