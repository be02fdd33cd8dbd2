#pragma once

#include <string>

// The local database "ZervaClientDb.db" in the writable folder. This first
// form makes sure the file exists (an empty file is an empty SQLite
// database); the tables and their queries grow here.
class DBUtils {
public:
    static const char* const FileName;

    // Opens (creating when missing) the database on first use.
    static DBUtils* getInstance();
    // Closes the database; the file stays.
    static void close();

    const std::string& path() const { return path_; }

private:
    explicit DBUtils(std::string path);

    std::string path_;
};
