/*
 * Decodes the activity history answer, writes the request's address and runs the call. A request
 * turns itself into a URL, send hands that to the shared pipeline, and the body comes back through
 * onHttpResult, which has it handled as a response and passes on the caller's callback.
 */
#include "api/catalogue/ActivityHistory.h"

#include <utility>

namespace rec = ::ptc::record;
namespace call = ::ptc::call;

bool ptc::activity_record_result_entity::decode(const Json::Value& in) {
    if (!in.isObject()) return false;
    // The first failing read ends the decode, so fields read before it stay filled; after false
    // the object must not be used as an answer.
    if (!rec::read(in, "count", m_count, m_has_count)) return false;
    if (!rec::read(in, "page", m_page, m_has_page)) return false;
    if (!rec::read(in, "rows", m_rows, m_has_rows)) return false;
    if (!rec::read(in, "record", m_record, m_has_record)) return false;
    return true;
}

bool ptc::GetActivityHistoryList::response::decode(const Json::Value& in) {
    if (!in.isObject()) return false;
    if (!rec::read(in, "ret", m_ret, m_has_ret)) return false;
    if (!rec::read(in, "msg", m_msg, m_has_msg)) return false;
    if (!rec::read(in, "result", m_result, m_has_result)) return false;
    return true;
}

bool ptc::GetActivityHistoryList::response::parse(const std::string& text) { return rec::parse(*this, text); }

std::string& ptc::GetActivityHistoryList::request::url(std::string& out) const {
    // The writer works directly on out, and the order of the add calls is the order of the keys in
    // the address.
    call::QueryWriter query(out);
    query.add("m", m_has_m, m_m, call::Encoding::Guarded);
    query.add("a", m_has_a, m_a, call::Encoding::Guarded);
    query.add("deviceid", m_has_deviceid, m_deviceid, call::Encoding::Guarded);
    query.add("logintoken", m_has_logintoken, m_logintoken, call::Encoding::Guarded);
    query.add("rows", m_has_rows, m_rows);
    query.add("page", m_has_page, m_page);
    return out;
}

std::string ptc::GetActivityHistoryList::request::url() const {
    std::string out;
    return url(out);
}

HttpGet* ptc::GetActivityHistoryList::request::send(callback done, int timeoutMs) const {
    // Qualified because a plain send would find this member function first, not the namespace's
    // function.
    return ::ptc::GetActivityHistoryList::send(*this, std::move(done), timeoutMs);
}

HttpGet* ptc::GetActivityHistoryList::send(const request& filled, callback done, int timeoutMs) {
    // The handler holds the callback only: the request may go once this returns.
    return call::sendGet(filled.url(), [done = std::move(done)](int code, const std::string& body) {
        ::ptc::GetActivityHistoryList::onHttpResult(code, body, done);
    }, timeoutMs);
}

void ptc::GetActivityHistoryList::onHttpResult(int code, const std::string& body, const callback& done) {
    call::handleResult<response>(code, body, call::BodyLog::Full, done);
}
