// The activity page of the payment history (record/activity_record). Written
// by hand beside the generated calls because its result lists the entries
// under the key "record", which the schema format reads as a new record; it
// keeps exactly the shape and the rules of a generated call (accessors,
// presence flags, the URL of the set keys, the shared result handler).
#pragma once

#include "api/CallPipeline.h"
#include "api/RecordModel.h"
#include "api/records/calls_orders.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Declared outside ptc because the class is global; inside the namespace it would name a different
// type. Pointers are all this header needs.
class HttpGet;

namespace ptc {

// One page of entries with its paging numbers. Setters store a value and raise its presence flag
// together. Getters do not look at the flag, so ask the has_ method first to tell a default from a
// received value.
class activity_record_result_entity {
public:
    // Counts the value members, not their flags; it has to grow with a new field.
    static constexpr int kFieldCount = 4;

    const int32_t& count() const { return m_count; }
    bool has_count() const { return m_has_count; }
    void set_count(const int32_t& value) { m_count = value; m_has_count = true; }
    // Raises the flag on access, before anything is written. Calling it just to look makes an
    // absent count appear present with -1.
    int32_t& mutable_count() { m_has_count = true; return m_count; }
    const int32_t& page() const { return m_page; }
    bool has_page() const { return m_has_page; }
    void set_page(const int32_t& value) { m_page = value; m_has_page = true; }
    int32_t& mutable_page() { m_has_page = true; return m_page; }
    const int32_t& rows() const { return m_rows; }
    bool has_rows() const { return m_has_rows; }
    void set_rows(const int32_t& value) { m_rows = value; m_has_rows = true; }
    int32_t& mutable_rows() { m_has_rows = true; return m_rows; }
    const std::vector<activity_record_entity>& record() const { return m_record; }
    bool has_record() const { return m_has_record; }
    void set_record(const std::vector<activity_record_entity>& value) { m_record = value; m_has_record = true; }
    std::vector<activity_record_entity>& mutable_record() { m_has_record = true; return m_record; }

    bool decode(const Json::Value& in);

private:
    // -1 stands for a number nobody set, so 0 stays usable as a real count.
    int32_t m_count{-1};
    bool m_has_count = false;
    int32_t m_page{-1};
    bool m_has_page = false;
    int32_t m_rows{-1};
    bool m_has_rows = false;
    std::vector<activity_record_entity> m_record{};
    bool m_has_record = false;
};

namespace GetActivityHistoryList {
constexpr char kModule[] = "record";
constexpr char kAction[] = "activity_record";

// The envelope of the answer: ret and msg tell the outcome, result holds the page. decode expects
// JSON that is already parsed, while parse starts from the body text.
class response {
public:
    static constexpr int kFieldCount = 3;

    const int32_t& ret() const { return m_ret; }
    bool has_ret() const { return m_has_ret; }
    void set_ret(const int32_t& value) { m_ret = value; m_has_ret = true; }
    int32_t& mutable_ret() { m_has_ret = true; return m_ret; }
    const std::string& msg() const { return m_msg; }
    bool has_msg() const { return m_has_msg; }
    void set_msg(const std::string& value) { m_msg = value; m_has_msg = true; }
    std::string& mutable_msg() { m_has_msg = true; return m_msg; }
    // Without a result this is the default entity, with -1 in its numbers and an empty list, not a
    // null; has_result tells the difference.
    const activity_record_result_entity& result() const { return m_result; }
    bool has_result() const { return m_has_result; }
    void set_result(const activity_record_result_entity& value) { m_result = value; m_has_result = true; }
    activity_record_result_entity& mutable_result() { m_has_result = true; return m_result; }

    bool decode(const Json::Value& in);
    bool parse(const std::string& text);

private:
    // Starts at -1 so a response that was never decoded can't pass for ret 0.
    int32_t m_ret{-1};
    bool m_has_ret = false;
    std::string m_msg{};
    bool m_has_msg = false;
    activity_record_result_entity m_result{};
    bool m_has_result = false;
};

// (code, body, response): 0 with the decoded answer, -5 when the body does not
// decode, the transfer's error code otherwise; the response is null but for 0.
using callback = std::function<void(int code, const std::string& body, response* answer)>;

// Setters have to run before url or send, as a key goes into the address only when its flag is
// raised. Module and action are not filled in on construction either: set_m(kModule) and
// set_a(kAction) are the caller's job.
class request {
public:
    static constexpr int kFieldCount = 6;

    const std::string& m() const { return m_m; }
    bool has_m() const { return m_has_m; }
    void set_m(const std::string& value) { m_m = value; m_has_m = true; }
    std::string& mutable_m() { m_has_m = true; return m_m; }
    const std::string& a() const { return m_a; }
    bool has_a() const { return m_has_a; }
    void set_a(const std::string& value) { m_a = value; m_has_a = true; }
    std::string& mutable_a() { m_has_a = true; return m_a; }
    const std::string& deviceid() const { return m_deviceid; }
    bool has_deviceid() const { return m_has_deviceid; }
    void set_deviceid(const std::string& value) { m_deviceid = value; m_has_deviceid = true; }
    std::string& mutable_deviceid() { m_has_deviceid = true; return m_deviceid; }
    const std::string& logintoken() const { return m_logintoken; }
    bool has_logintoken() const { return m_has_logintoken; }
    void set_logintoken(const std::string& value) { m_logintoken = value; m_has_logintoken = true; }
    std::string& mutable_logintoken() { m_has_logintoken = true; return m_logintoken; }
    const int32_t& rows() const { return m_rows; }
    bool has_rows() const { return m_has_rows; }
    void set_rows(const int32_t& value) { m_rows = value; m_has_rows = true; }
    // With nothing written through the reference, rows goes out as -1, since the flag alone
    // decides whether the key is sent.
    int32_t& mutable_rows() { m_has_rows = true; return m_rows; }
    const int32_t& page() const { return m_page; }
    bool has_page() const { return m_has_page; }
    void set_page(const int32_t& value) { m_page = value; m_has_page = true; }
    int32_t& mutable_page() { m_has_page = true; return m_page; }

    // The call's address: the web API base, "/api.php?" and the set keys in order.
    std::string url() const;
    // Fills the caller's string and returns that same string, so out must outlive the use of the
    // result.
    std::string& url(std::string& out) const;
    HttpGet* send(callback done, int timeoutMs) const;

private:
    std::string m_m{};
    bool m_has_m = false;
    std::string m_a{};
    bool m_has_a = false;
    std::string m_deviceid{};
    bool m_has_deviceid = false;
    std::string m_logintoken{};
    bool m_has_logintoken = false;
    int32_t m_rows{-1};
    bool m_has_rows = false;
    int32_t m_page{-1};
    bool m_has_page = false;
};

HttpGet* send(const request& filled, callback done, int timeoutMs);
// Separate from send, so a body obtained without a transfer can run through the same handling.
void onHttpResult(int code, const std::string& body, const callback& done);

}  // namespace GetActivityHistoryList
}  // namespace ptc
