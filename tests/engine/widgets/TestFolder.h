#pragma once

#include <string>
#include <vector>

// A fresh folder under the system temporary folder, removed with its files
// when the fixture ends; tests never write beside the sources or at home.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::vector<unsigned char>& bytes) const;
    void write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};
