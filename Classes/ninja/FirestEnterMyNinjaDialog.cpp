#include "ninja/FirestEnterMyNinjaDialog.h"

#include <new>

#include "core/CreateNode.h"

FirestEnterMyNinjaDialog* FirestEnterMyNinjaDialog::create() {
    return createNode<FirestEnterMyNinjaDialog>();
}
