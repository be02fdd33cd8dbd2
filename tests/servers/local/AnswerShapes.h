#pragma once

// The web API's records as the client's generated code reads them
// (Classes/api/schema/, through the generator's field and call tables, and
// through the records' own decoders), so the local service can check every
// answer it sends and keep only the keys a record knows when it builds one
// from a richer fixture record.

#include <json/value.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace localservice {

class AnswerShapes {
public:
    static const AnswerShapes& instance();

    // Why body is not an answer the client reads for (m, a): a key its
    // record does not have, a value of another type, a body the record's
    // decoder refuses, or a pair that no call of the client sends. Empty when
    // it fits one of the calls of the pair (a call whose caller picks the
    // action fits every action of its module).
    std::vector<std::string> checkAnswer(const std::string& module, const std::string& action,
                                         const Json::Value& body) const;
    // The same for one record ("ptc::userinfo").
    std::vector<std::string> checkRecord(const std::string& record, const Json::Value& value) const;

    // value with only the keys of the record, nested records and lists of
    // them cut the same way; a value of the wrong kind is dropped.
    Json::Value project(const std::string& record, const Json::Value& value) const;

    bool hasRecord(const std::string& record) const { return records_.count(record) != 0; }
    // The answer records of the calls of (m, a), exact pairs first.
    std::vector<std::string> answersOf(const std::string& module, const std::string& action) const;

private:
    struct Field {
        std::string type;  // "int", "int64", "double", "string" or a record name
        bool list = false;
    };

    AnswerShapes();
    void check(const std::string& record, const Json::Value& value, const std::string& path,
               std::vector<std::string>& problems) const;
    // A value that fits the record's table, read by the record's generated
    // decoder as the client reads it.
    void decode(const std::string& record, const Json::Value& value, const std::string& path,
                std::vector<std::string>& problems) const;
    void checkValue(const Field& field, const Json::Value& value, const std::string& path,
                    std::vector<std::string>& problems) const;
    bool fits(const Field& field, const Json::Value& value) const;

    std::map<std::string, std::map<std::string, Field>> records_;
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> exact_;
    std::map<std::string, std::vector<std::string>> anyAction_;  // module -> answers of its a=* calls
};

} // namespace localservice
