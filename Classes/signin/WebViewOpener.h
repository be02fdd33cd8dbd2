// The one way to show one of the service's web pages: leaves VR mode first
// (the user confirms), then pushes the page's scene.
#pragma once

#include <string>

class WebViewOpener {
public:
    static WebViewOpener* getInstance();

    void open(const std::string& url);

private:
    WebViewOpener() = default;
};
