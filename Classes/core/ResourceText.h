#pragma once

#include <string>

// Whole-file reads of resources through the engine's file utilities, so the
// search paths and resolution folders of the launch apply.
namespace ResourceText {

// False when the file is not found on any search path or cannot be read.
bool read(const std::string& relativePath, std::string& text);

} // namespace ResourceText
