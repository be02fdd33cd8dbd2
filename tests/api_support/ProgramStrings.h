// The program's own string table for a page suite, as the launch loads it,
// with one check more: a key a page looks up that the table lacks fails the
// running case, since the page would show the key itself.
#pragma once

namespace webapi_test {

// Loads "zh-CN" from the resource search paths; false when it does not load.
// The check holds until the next table is loaded.
bool loadProgramStrings();

}  // namespace webapi_test
