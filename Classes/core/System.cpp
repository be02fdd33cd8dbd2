#include "core/System.h"

void System::onAdvertClick(const std::string& /*picture*/, const std::string& /*touchJson*/) {}
