/*
 * The table loads first and the missing-key listener is set second, since a later load ends the
 * check; a failed load returns before setting it.
 */
#include "api_support/ProgramStrings.h"

#include <gtest/gtest.h>

#include "core/LanguageManager.h"

namespace webapi_test {

bool loadProgramStrings() {
    LanguageManager* table = LanguageManager::getInstance();
    if (!table->loadLanguage("zh-CN")) return false;
    table->setMissingKeyListener([](const std::string& key) {
        ADD_FAILURE() << "the string table has no \"" << key << "\": the page shows the key itself";
    });
    return true;
}

}  // namespace webapi_test
