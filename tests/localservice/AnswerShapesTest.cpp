// The check of answers against the client's records, and the cut of a rich
// record down to the keys of a smaller one.
#include "AnswerShapes.h"

#include <json/reader.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using localservice::AnswerShapes;

// Parses a literal of the tests. A parse error fails the test with the text and the parser's
// message but does not stop it. The builder's default settings accept an array at the top, which
// the "[1,2]" row needs.
Json::Value json(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::istringstream in(text);
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << text << errors;
    return value;
}

// One problem on each line, for the failure messages.
std::string joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += p + "\n";
    return out;
}

TEST(AnswerShapes, AnswersAreCheckedAgainstTheCallsOfTheirPair) {
    // A problem reads as module/action, then the path of keys and list indexes, then the reason,
    // as in "User/login.user_info.faith_icon_array[0].width: not of type int". Types are not
    // converted: "0" is no int and 7 is no string. 4294967296 is 2^32 and beyond a 32-bit int.
    // Null fits a value and a record alike, and a missing key is no problem.
    const struct {
        const char* module;
        const char* action;
        const char* body;
        const char* problem;  // empty: fits
    } cases[] = {
        {"User", "login", R"({"ret":0,"msg":"ok","account_id":"7","user_info":{"id":7,"nickname":"a"}})", ""},
        {"User", "login", R"({"ret":0,"user_info":{"id":7,"nick":"a"}})", "User/login.user_info.nick: not a key of ptc::userinfo"},
        {"User", "login", R"({"ret":"0"})", "User/login.ret: not of type int"},
        {"User", "login", R"({"ret":0,"account_id":7})", "User/login.account_id: not of type string"},
        {"User", "login", R"({"ret":4294967296})", "User/login.ret: not of type int"},
        {"User", "login", R"({"ret":0,"user_info":null,"msg":null})", ""},
        {"User", "login", R"([1,2])", "User/login: not an object (ptc::user_login::response)"},
        {"User", "login", R"({"ret":0,"user_info":{"faith_icon_array":{"faith_icon":"x"}}})",
         "User/login.user_info.faith_icon_array: not a list of ptc::faith_icon_entity"},
        {"User", "login", R"({"ret":0,"user_info":{"faith_icon_array":[{"width":"wide"}]}})",
         "User/login.user_info.faith_icon_array[0].width: not of type int"},
        // A call whose caller picks the action fits any action of its module.
        {"GameList", "game_cat", R"({"ret":0,"games":[{"game_id":1,"game_name":"x","tags":["a"]}]})", ""},
        {"GameList", "game_cat", R"({"ret":0,"games":[{"tags":[1]}]})", "GameList/game_cat.games[0].tags[0]: not of type string"},
        {"Nobody", "knows", R"({"ret":0})", "Nobody/knows: no call of the client sends this pair"},
    };
    for (const auto& c : cases) {
        const auto problems = AnswerShapes::instance().checkAnswer(c.module, c.action, json(c.body));
        // Tests the first character, so the empty string stands for an answer that must fit.
        if (*c.problem) {
            // Exactly one problem is required, and the assertion stops the test before an empty
            // list is indexed.
            ASSERT_EQ(1u, problems.size()) << c.body << "\n" << joined(problems);
            EXPECT_EQ(c.problem, problems[0]) << c.body;
        } else {
            EXPECT_TRUE(problems.empty()) << c.body << "\n" << joined(problems);
        }
    }
}

TEST(AnswerShapes, PairsSharedByCallsFitAnyOfThem) {
    // User/set_account_info is sent by several calls with the same answer;
    // User/get_verify_code by two with different ones.
    EXPECT_TRUE(AnswerShapes::instance().checkAnswer("User", "set_account_info", json(R"({"ret":0,"msg":"ok"})")).empty());
    // When a pair has several answer records all of them are kept, so an answer may be held
    // against each.
    EXPECT_GE(AnswerShapes::instance().answersOf("User", "get_verify_code").size(), 2u);
}

TEST(AnswerShapes, ProjectionKeepsOnlyTheKeysAndTypesOfTheRecord) {
    // Every kind of loss is present: a key the record lacks (login_token_of_server), a known key
    // with the wrong type (coin as text), and extra keys inside a nested record (login_token and
    // extra in device_info).
    const Json::Value rich = json(R"({
        "id": 7, "nickname": "a", "login_token_of_server": "secret", "gls": {"host": "h", "port": 1},
        "coin": "not a number", "h264_whitelist": ["x", "y"],
        "device_info": {"device_uuid": "d", "login_token": "t", "extra": 1}
    })");
    const Json::Value shortRecord = AnswerShapes::instance().project("ptc::user_info_entity", rich);
    // The cut works at each depth: gls and the string list stay whole while device_info keeps only
    // device_uuid. A value of the wrong type is dropped and not converted. The order of keys does
    // not matter to the comparison.
    EXPECT_EQ(json(R"({"id":7,"nickname":"a","gls":{"host":"h","port":1},"h264_whitelist":["x","y"],
                       "device_info":{"device_uuid":"d"}})"),
              shortRecord);
    // What the projection leaves must pass the check against the same record, so the two agree on
    // keys and types.
    EXPECT_TRUE(AnswerShapes::instance().checkRecord("ptc::user_info_entity", shortRecord).empty());
    // An unknown record name gives an empty object, not null and not the input unchanged.
    EXPECT_EQ(Json::Value(Json::objectValue), AnswerShapes::instance().project("ptc::no_such_record", rich));
}

} // namespace
