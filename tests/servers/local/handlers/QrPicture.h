#pragma once

// The service's QR pictures: what a phone scans off the client's screen
// (an order's payment, a WeChat binding).

#include <string>

namespace localservice {

// The QR code of the text as a 1-bit grey PNG (dark modules black); empty
// when it cannot be drawn.
std::string qrPng(const std::string& text);

}  // namespace localservice
