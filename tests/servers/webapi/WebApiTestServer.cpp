/*
 * Answers the calls of a web API that has a single path, where the module and action of a request
 * choose the reply. A request is decoded into a WebApiRequest, recorded, and matched first against
 * the queued one-time answers, then the standing handler, then the handler for unknown calls. The
 * WebApiReply that comes out is turned into the HTTP server's reply, with its status, delay, gate
 * or drop. Script and records share one mutex, which is not held while a handler runs. The
 * decoding helpers at the top keep no state.
 */
#include "webapi/WebApiTestServer.h"

#include <json/writer.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace webapitest {

namespace {

// The value of a hex digit, so 'b' gives 11; -1 for any other character, which formDecode uses to
// tell an escape from a plain "%".
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent escapes and "+" as a space, as PHP reads a query or a form; a "%"
// that starts no escape stays as it is.
std::string formDecode(const std::string& text) {
    // Goes through the text once and never reads its own output again: "%2B" becomes a plus that
    // stays one, while "a+b%20c" becomes "a b c". "%4" at the end and "%zz" are copied as they
    // are.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// "k=v&k2=v2" into decoded pairs; the first of a repeated key stays.
void decodePairs(const std::string& text, std::map<std::string, std::string>& out) {
    std::istringstream in(text);
    std::string pair;
    while (std::getline(in, pair, '&')) {
        if (pair.empty()) continue;
        // The text is split before it is decoded, so an escaped "&" or "=" stays inside its value.
        // Only the first "=" divides: "a=b=c" gives a and "b=c", and a bare "k" gives k with an
        // empty value.
        const auto eq = pair.find('=');
        const std::string key = formDecode(pair.substr(0, eq));
        const std::string value = eq == std::string::npos ? "" : formDecode(pair.substr(eq + 1));
        // emplace leaves a key that is already in the map alone, which is what keeps the first
        // one.
        out.emplace(key, value);
    }
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of `name=` in a header such as `form-data; name="a"; filename="b"`,
// quoted or not; empty when absent.
std::string headerParameter(const std::string& header, const std::string& name) {
    std::size_t at = 0;
    // Only the search uses the lower-cased copy; values are cut from the header itself, since the
    // case of a boundary or file name matters. Both have the same length, so positions fit either.
    // The name must be passed in lower case.
    const std::string lowered = lower(header);
    while ((at = lowered.find(name + "=", at)) != std::string::npos) {
        // Guards against a match inside a longer name: in `form-data; filename="b"` the "name="
        // found follows an "e", so the search goes on behind it.
        const bool starts = at == 0 || lowered[at - 1] == ';' || lowered[at - 1] == ' ';
        at += name.size() + 1;
        if (!starts) continue;
        if (at < header.size() && header[at] == '"') {
            const auto end = header.find('"', at + 1);
            // Without a closing quote the value runs to the end of the header.
            return header.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        }
        const auto end = header.find(';', at);
        std::string value = header.substr(at, end == std::string::npos ? std::string::npos : end - at);
        while (!value.empty() && value.back() == ' ') value.pop_back();
        return value;
    }
    return "";
}

// A multipart/form-data body cut at its boundary; a body that does not hold
// one well-formed part after another stops where it breaks.
std::vector<FormPart> parseMultipart(const std::string& body, const std::string& boundary) {
    std::vector<FormPart> parts;
    if (boundary.empty()) return parts;
    const std::string marker = "--" + boundary;
    std::size_t at = body.find(marker);
    while (at != std::string::npos) {
        at += marker.size();
        // compare is given at, which is at most the body's size, so a body that ends right after
        // the marker compares unequal and stops the loop instead of throwing.
        if (body.compare(at, 2, "--") == 0) break;  // the closing marker
        if (body.compare(at, 2, "\r\n") != 0) break;
        at += 2;
        const auto headEnd = body.find("\r\n\r\n", at);
        if (headEnd == std::string::npos) break;
        // The line break before the next marker is part of the search, so it does not end up in
        // the data. A last part with no marker after it is dropped, while those before it are
        // kept.
        const auto next = body.find("\r\n" + marker, headEnd + 4);
        if (next == std::string::npos) break;
        FormPart part;
        std::istringstream head(body.substr(at, headEnd - at));
        std::string line;
        while (std::getline(head, line)) {
            // getline cuts at the line feed, so the carriage return is still at the end of the
            // line.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto colon = line.find(':');
            if (colon == std::string::npos) continue;
            const std::string key = lower(line.substr(0, colon));
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            if (key == "content-disposition") {
                part.name = headerParameter(value, "name");
                part.filename = headerParameter(value, "filename");
            } else if (key == "content-type") {
                part.contentType = value;
            }
        }
        // The data lies between the 4-byte blank line and that line break, taken by length, so
        // zero bytes and line breaks inside a file are kept.
        part.data = body.substr(headEnd + 4, next - headEnd - 4);
        parts.push_back(std::move(part));
        // Skips the line break, so at is on a marker again, as the top of the loop expects.
        at = next + 2;
    }
    return parts;
}

// Text as a JSON string, with its quotes and escapes, ready to be joined into a body.
std::string quoted(const std::string& text) { return Json::valueToQuotedString(text.c_str()); }

} // namespace

// The query goes before the form, and a key that is in the query with an empty value hides the
// form's. The result is "" for a missing key too; has() tells the two apart.
std::string WebApiRequest::param(const std::string& key) const {
    if (auto it = params.find(key); it != params.end()) return it->second;
    if (auto it = form.find(key); it != form.end()) return it->second;
    return "";
}

bool WebApiRequest::has(const std::string& key) const { return params.count(key) || form.count(key); }

// The whole value must be a number: "-5" gives -5, while "12x", an empty value and one too large
// for long long give the fallback.
long long WebApiRequest::intParam(const std::string& key, long long fallback) const {
    const std::string value = param(key);
    if (value.empty()) return fallback;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would spoil a good
    // number.
    errno = 0;
    const long long number = std::strtoll(value.c_str(), &end, 10);
    return (*end != '\0' || errno == ERANGE) ? fallback : number;
}

// Names match in any case; the first match in the stored order wins.
std::string WebApiRequest::header(const std::string& name) const {
    const std::string wanted = lower(name);
    for (const auto& [key, value] : headers) {
        if (lower(key) == wanted) return value;
    }
    return "";
}

// The pointer leads into this request's own parts: it is good only while the request lives and
// parts is not changed. Null when no part has that name.
const FormPart* WebApiRequest::part(const std::string& name) const {
    for (const auto& candidate : parts) {
        if (candidate.name == name) return &candidate;
    }
    return nullptr;
}

WebApiRequest WebApiRequest::fromHttp(const testserver::HttpTestRequest& http) {
    WebApiRequest request;
    request.method = http.method;
    request.path = http.path;
    request.query = http.query;
    request.body = http.body;
    request.headers = http.headers;
    // The query is decoded for every method, so a POST can carry parameters in both its query and
    // its body.
    decodePairs(http.query, request.params);
    const std::string type = request.header("Content-Type");
    // Only the type before the ";" is compared, in lower case; the boundary is read from the
    // header as it came. Any other type, such as JSON, leaves form empty and the text in body.
    const std::string kind = lower(type.substr(0, type.find(';')));
    if (kind == "multipart/form-data") {
        request.parts = parseMultipart(http.body, headerParameter(type, "boundary"));
        for (const auto& part : request.parts) {
            // Parts without a file name are plain fields, so param() finds them like those of a
            // urlencoded form. Files are reached through part() alone.
            if (part.filename.empty()) request.form.emplace(part.name, part.data);
        }
    } else if (kind == "application/x-www-form-urlencoded") {
        decodePairs(http.body, request.form);
    }
    return request;
}

// The body is sent as given and not checked to be JSON; malformed() relies on that.
WebApiReply WebApiReply::json(std::string body, int status) {
    WebApiReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

WebApiReply WebApiReply::ok(const std::string& members) { return json(WebApiTestServer::success(members)); }

WebApiReply WebApiReply::failure(int ret, const std::string& msg) {
    return json("{\"ret\":" + std::to_string(ret) + ",\"msg\":" + quoted(msg) + "}");
}

WebApiReply WebApiReply::malformed() { return json(WebApiTestServer::malformed()); }

WebApiReply WebApiReply::dropped() {
    WebApiReply reply;
    reply.drop = true;
    return reply;
}

WebApiReply WebApiReply::withStatus(int status, std::string body) { return json(std::move(body), status); }

// Changes a copy, so a reply can be used again and the calls can be chained, as in
// ok().delayed(200).heldAt("g").
WebApiReply WebApiReply::delayed(int ms) const {
    WebApiReply copy = *this;
    copy.delayMs = ms;
    return copy;
}

WebApiReply WebApiReply::heldAt(std::string gateName) const {
    WebApiReply copy = *this;
    copy.gate = std::move(gateName);
    return copy;
}

WebApiTestServer::WebApiTestServer(Transport transport) : server_(transport) {}

// The handler set in start() uses this object's lock, script and records, so the server is stopped
// before they go away.
WebApiTestServer::~WebApiTestServer() { stop(); }

bool WebApiTestServer::start(int port) {
    // Set before the server starts, so that the first request already finds it.
    server_.setHandler("/api.php", [this](const testserver::HttpTestRequest& request) { return reply(request); });
    return server_.start("127.0.0.1", port);
}

void WebApiTestServer::stop() { server_.stop(); }

std::string WebApiTestServer::baseUrl() const { return server_.baseUrl(); }

int WebApiTestServer::port() const { return server_.port(); }

std::string WebApiTestServer::caFile() const { return server_.caFile(); }

void WebApiTestServer::answer(const std::string& module, const std::string& action, std::string body) {
    answer(module, action, WebApiReply::json(std::move(body)));
}

void WebApiTestServer::answer(const std::string& module, const std::string& action, WebApiReply reply) {
    // A fixed answer is a handler that returns a copy of it every time, so it replaces an earlier
    // answer() or handle() for the same call. The lock is taken in handle(), not here, as mutex_
    // cannot be locked twice by one thread.
    handle(module, action, [reply = std::move(reply)](const WebApiRequest&) { return reply; });
}

void WebApiTestServer::answerOnce(const std::string& module, const std::string& action, std::string body) {
    answerOnce(module, action, WebApiReply::json(std::move(body)));
}

// Queued answers are used up in the order they were added, ahead of the standing one. With "A" and
// "B" queued and answer() set to "C", four calls get A, B, C, C.
void WebApiTestServer::answerOnce(const std::string& module, const std::string& action, WebApiReply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    onceAnswers_[{module, action}].push_back(std::move(reply));
}

void WebApiTestServer::handle(const std::string& module, const std::string& action, WebApiHandler fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[{module, action}] = std::move(fn);
}

// An empty function brings back the built-in failure reply for unknown calls.
void WebApiTestServer::handleUnknown(WebApiHandler fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    unknown_ = std::move(fn);
}

std::vector<std::string> WebApiTestServer::queries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.reserve(requests_.size());
    for (const auto& request : requests_) out.push_back(request.query);
    return out;
}

std::vector<WebApiRequest> WebApiTestServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// Counts all recorded requests, not just those after the call, so it returns at once when there
// are enough. A request counts from its arrival: its reply may still be in a handler or held back.
bool WebApiTestServer::waitForQueries(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

// The members are JSON text without braces: `"a":1` gives {"ret":0,"msg":"ok","a":1}. The comma is
// added only when there are some.
std::string WebApiTestServer::success(const std::string& members) {
    return "{\"ret\":0,\"msg\":\"ok\"" + (members.empty() ? std::string() : "," + members) + "}";
}

std::string WebApiTestServer::loginExpired(const std::string& msg) {
    return "{\"ret\":-1024,\"msg\":\"" + msg + "\"}";
}

std::string WebApiTestServer::malformed() {
    return "<html><body>502 Bad Gateway</body></html>";
}

testserver::HttpTestReply WebApiTestServer::reply(const testserver::HttpTestRequest& http) {
    WebApiRequest request = WebApiRequest::fromHttp(http);
    const Call call{request.module(), request.action()};
    WebApiReply answer;
    WebApiHandler handler;
    bool queued = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before an answer is chosen, so calls that are dropped, delayed or unknown
        // appear in requests() as well.
        requests_.push_back(request);
        auto once = onceAnswers_.find(call);
        if (once != onceAnswers_.end() && !once->second.empty()) {
            // Moved out and popped in the same locked step, so two requests at once cannot get the
            // same one-time answer.
            answer = std::move(once->second.front());
            once->second.pop_front();
            queued = true;
        } else if (auto found = handlers_.find(call); found != handlers_.end()) {
            // A copy, because the map's entry may be replaced by another thread, or by the handler
            // itself, while it runs.
            handler = found->second;
        } else {
            handler = unknown_;
        }
    }
    // Waiters wake before the handler runs, so a test can react to a request that has no reply
    // yet.
    arrived_.notify_all();
    // Outside the lock: a handler may take its time or ask this server for
    // its records.
    if (!queued) {
        answer = handler ? handler(request)
                         : WebApiReply::failure(-1, "unknown call " + call.first + "/" + call.second);
    }
    testserver::HttpTestReply out = testserver::HttpTestReply::text(answer.status, std::move(answer.body));
    // These fields are passed on as they are; the HTTP server carries out the delay, the gate and
    // the drop, not this function.
    out.headers = std::move(answer.headers);
    out.delayMs = answer.delayMs;
    out.dropBeforeReply = answer.drop;
    out.gate = std::move(answer.gate);
    return out;
}

} // namespace webapitest
