#pragma once

// The whole Zerva service on one machine, for the demo and for the tests that
// drive the client end to end: the web API, a media server (pictures, videos,
// downloads), the lobby and queue server, a game server and the IM server,
// each on 127.0.0.1 at a port the system picks, all fed from the demo data
// folder (tests/data/demo/, see DemoData.h). State lives in memory while the
// service runs: a purchase lowers the balance that the next user record
// shows, a favourite appears in the list, a message reaches the friend.
//
//   localservice::LocalService service;
//   if (!service.start(&error)) ...
//   CoreSettings::setWebURLs(service.webUrl(), service.webUrl());
//   service.webApi().answerOnce("User", "login", WebApiReply::dropped());  // a test's own twist
//
// Every answer is checked against the client's web API records
// (AnswerShapes); what does not fit, and every call nobody answers, is kept
// in problems() and logged, so fixtures and client never drift apart.

#include "AnswerShapes.h"
#include "DemoData.h"
#include "StateFolder.h"

#include "gameserver/GameServer.h"
#include "http/HttpTestServer.h"
#include "ImTestServer.h"
#include "voice/VoiceFileTestServer.h"
#include "voice/VoiceServer.h"
#include "LobbyTestServer.h"
#include "QueueLooks.h"
#include "webapi/WebApiTestServer.h"

#include <json/value.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace localservice {

class LocalService;

// One web API request being answered. The service's state is locked while
// the handler runs, so a handler reads and changes it freely.
class Call {
public:
    Call(LocalService& service, const webapitest::WebApiRequest& request, Json::Value& state);

    const webapitest::WebApiRequest& request() const { return request_; }
    std::string param(const std::string& key) const { return request_.param(key); }
    long long intParam(const std::string& key, long long fallback) const {
        return request_.intParam(key, fallback);
    }

    // A subsystem's data: the members of its fixture as changed so far (an
    // empty object for a subsystem without a fixture).
    Json::Value& data(const std::string& subsystem);

    // The account signed in with the request's "logintoken"; null when the
    // token names none. An account is {"login", "password", "devices",
    // "tokens", "user": the userinfo record}.
    Json::Value* account();
    // Its user record (ptc::userinfo), or null.
    Json::Value* user();
    Json::Value* accountById(long long id);
    // The user records of every account, the signed-in one included.
    std::vector<Json::Value*> users();

    // value cut to the keys of the record (AnswerShapes::project).
    static Json::Value shape(const std::string& record, const Json::Value& value);
    // Every element of list cut so; an empty list for anything else.
    static Json::Value shapeEach(const std::string& record, const Json::Value& list);

    LocalService& service() { return service_; }

private:
    LocalService& service_;
    const webapitest::WebApiRequest& request_;
    Json::Value& state_;
};

using CallHandler = std::function<Json::Value(Call&)>;

// Answer bodies.
Json::Value ok();                                          // {"ret":0,"msg":"ok"}
Json::Value failure(int ret, const std::string& msg);      // {"ret":ret,"msg":msg}
Json::Value loginExpired();                                // ret -1024, as for a token the service forgot
// Elements (page - 1) * size to page * size - 1 of list (pages count from 1).
Json::Value pageOf(const Json::Value& list, long long page, long long size);
// The user record's "id", or -1.
long long idOf(const Json::Value* user);
// map[account id as text], made a list when it is none: the per-account
// lists of the fixtures ("favourites": {"10001": [1002]}).
Json::Value& perAccount(Json::Value& map, long long accountId);
// The element of list whose member key equals id; null when none does.
Json::Value* findById(Json::Value& list, const char* key, long long id);
// The seconds since the epoch now.
long long nowSeconds();
// The relation of user to player as every answer gives it, from the
// profile data's follows and blacklists: 0 none, 1 user follows player,
// 2 player on user's blacklist, 3 player follows user, 4 both follow.
int relationBetween(Call& call, long long user, long long player);
// The MD5 digest (32 lower-case hex digits) of the account's password, as
// the client sends it: an account registered through the service keeps
// only the digest ("password_md5"), a demo account its password.
std::string passwordDigestOf(const Json::Value& account);
// The charge point with that chargepoint_id among the bundles and VIP offers
// of the purchase data, every catalogue game's own, the shop centre's goods and
// the signed-in account's ninja skins, arena playgrounds and substitutes; the game's id goes to
// gameId (-1 for an offer of no game). Null when none has it.
const Json::Value* findChargepoint(Call& call, long long id, long long* gameId = nullptr);
// The skin of one of the account's ninjas that is sold by that charge point
// (null when none is).
Json::Value* findNinjaSkin(Call& call, long long accountId, long long chargepointId);
// The arena playground or substitute of the account that is sold by that
// charge point (null when none is).
Json::Value* findArenaGoods(Call& call, long long accountId, long long chargepointId);
// The "type_weight" of shop goods the account owns (the client shows 已拥有).
constexpr int kShopOwnedWeight = 3;
// The goods of the shop centre's tabs sold by that charge point (its
// "chargepoint"."id"); null when none is. What an account owns is the
// ledger's (Ledger.h).
Json::Value* findShopGoods(Call& call, long long chargepointId);
// The device's number on the server, as its sign-in, its device information
// and the account's device list give it: its place among the account's
// devices, counted from 1; 0 for a device the account has not used.
int deviceNumber(const Json::Value& account, const std::string& device);
// The alias of a device the account has not listed otherwise.
constexpr const char* kUnnamedDeviceAlias = "我的电脑";
// The alias the account's device list holds for the device (the list made
// up when the state has none), as its device information names it; the
// unnamed alias for a device the account has not used.
std::string deviceAlias(Call& call, Json::Value& account, const std::string& device);
// The account signs in on the request's device: a new login token, the
// device bound to the account, and a copy of its user record that carries
// both under "device_info" (the caller cuts it to the call's record).
Json::Value signInRecord(Call& call, Json::Value& account);

struct ServiceOptions {
    std::string dataFolder;    // empty: the source tree's tests/data/demo
    std::string mediaFolder;   // empty: the build tree's painted demo media
    bool checkAnswers = true;  // check every answer against the client's records
    bool logCalls = false;     // one line on standard error per answered call
    int lobbyAssignMs = 3000;  // the lobby gives the queue's front a game server this often
    // Above 0: a player who joins an empty queue finds the demo's queue
    // members ahead of him, who leave it one by one within these seconds
    // (so the queue page shows a position counting down); 0: nobody waits.
    int queueSeconds = 0;
    // A demo game runs until its player leaves it; this only bounds a
    // session nobody ends (four hours).
    int gameSessionMs = 4 * 3600 * 1000;
    // An arena match against the demo's opponent ends by itself after these
    // seconds, with its result (0 or less: only when a test ends it,
    // gameServer().endMatches()).
    int arenaMatchSeconds = 60;
    // Where a restarted service finds its ports, its test authority and its
    // state again (StateFolder.h); empty: ports the system picks, an
    // authority and a state that end with the service.
    std::string stateFolder;
};

class LocalService {
public:
    // The longest request line its web API takes, as the service's web
    // servers (nginx's default); a longer one is answered 414.
    static constexpr std::size_t kRequestLineLimit = 8 * 1024;

    explicit LocalService(ServiceOptions options = {});
    ~LocalService();
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    // Loads the data, starts every server and installs every answer. False
    // with the reason when a fixture is broken or a server cannot listen.
    bool start(std::string* error = nullptr);
    void stop();

    std::string webUrl() const;    // "http://127.0.0.1:PORT", the web API base
    std::string mediaUrl() const;  // "http://127.0.0.1:PORT", what "{media}" becomes
    // "https://127.0.0.1:PORT", what "{media_tls}" becomes: the media server's
    // files over TLS under the service's test authority ("tls_ca_file").
    std::string secureMediaUrl() const;
    // The user agreement page among the service's own web pages (data folder "web/").
    std::string agreementUrl() const;
    int lobbyPort() const;
    int gameServerPort() const;
    int imPort() const;
    int voicePort() const;
    // "http://127.0.0.1:PORT", the voice message file service.
    std::string voiceFilesUrl() const;

    // {"web_api":P,"media":P,"media_tls":P,"lobby":P,"game_server":P,"im":P,"voice":P,"voice_files":P,
    //  "web_url":"..."}
    Json::Value ports() const;
    // The client's "settings.json": web API and IM addresses, and the
    // authority the client trusts for the service's TLS connections.
    Json::Value clientSettings() const;
    bool writeClientSettings(const std::string& path, std::string* error) const;

    // Answers (m, a) with handler from now on (on the web API's connection
    // threads, the state locked). Two subsystems answering the same pair is
    // a start error.
    void handle(const std::string& module, const std::string& action, CallHandler handler);
    // Answers the reports ("Anony"/"report") of one "type" with handler;
    // the call is shared by subsystems that each report their own kind.
    // Two subsystems answering the same type is a start error.
    void handleReport(const std::string& type, CallHandler handler);
    // Settles a match that is over, with the description its player's
    // client sent; answers the notice the game server ends his game with.
    // Called on the game server's session thread, the state not locked.
    using MatchHandler = std::function<Json::Value(const Json::Value& description)>;
    void handleMatchOver(MatchHandler handler);
    // Every later answer of (m, a) to a request `which` accepts (every one
    // when empty), made as the service makes it, waits at the web API's gate
    // of that name until the test opens it (webApi().openGate): a test that
    // checks what shows before the answer comes holds it so, however quickly
    // it would come. `which` keeps the client's other calls of the pair from
    // waiting there too.
    using RequestFilter = std::function<bool(const webapitest::WebApiRequest&)>;
    void holdAnswers(const std::string& module, const std::string& action, const std::string& gate,
                     RequestFilter which = {});
    // Every later answer of (m, a) to a request `which` accepts is made as
    // the service makes it (what it changes is changed) and then lost: the
    // connection closes without a byte of it, as a link that resets after
    // the service did the work. With holdAnswers as well, it is held at the
    // gate first (a stall that ends in the reset). keepAnswers lets them
    // through again.
    void loseAnswers(const std::string& module, const std::string& action, RequestFilter which = {});
    void keepAnswers(const std::string& module, const std::string& action);

    // Runs f(state) with the state locked: state["catalogue"] is the
    // catalogue's data. For tests and installers.
    template <class F>
    auto withState(F f) {
        std::lock_guard<std::recursive_mutex> lock(stateMutex_);
        return f(state_);
    }
    // The same for a change that comes by another way than a web API call
    // (the media server's pay address, a message sent, a match's end): the
    // state folder keeps it as it keeps what the calls change.
    template <class F>
    auto changeState(F f) {
        struct Saved {
            StateFolder& folder;
            ~Saved() { folder.changed(); }
        } saved{stateFolder_};
        std::lock_guard<std::recursive_mutex> lock(stateMutex_);
        return f(state_);
    }

    // Appends entry to the list state[subsystem][list], a change the state
    // folder keeps by one line of its journal rather than a new copy of the
    // whole state: for lists that grow by an entry at a time (the chat's
    // history). The list must be one (or absent).
    void appendToState(const std::string& subsystem, const std::string& list, const Json::Value& entry);
    // Names an entry of the saved state that the service does not take (a
    // message of the chat's history that does not read); the state folder
    // keeps the files as they were. For installers.
    void setAside(const SetAsideEntry& entry) { stateFolder_.setAside(entry); }
    // Every entry of the saved state set aside at the start.
    std::vector<SetAsideEntry> setAsideEntries() const { return stateFolder_.setAsideEntries(); }

    // Answers that did not fit the client's records, calls nobody answered.
    std::vector<std::string> problems() const;
    // Every (m, a) answered, with the subsystem that answers it.
    std::map<std::pair<std::string, std::string>, std::string> answeredCalls() const { return answeredBy_; }

    // Has the lobby push a notice of `type` to the account's client, its
    // content the record as compact JSON (a payment's end, a relation's
    // change), as the real lobby tells of what changed on the web side.
    void pushNotice(long long account, int type, const Json::Value& content);

    // The servers themselves, for a test's own scripting on top.
    webapitest::WebApiTestServer& webApi() { return webApi_; }
    testserver::HttpTestServer& media() { return media_; }
    testserver::HttpTestServer& secureMedia() { return secureMedia_; }
    lobbytest::LobbyTestServer& lobby() { return *lobby_; }
    zerva_test::GameServer& gameServer() { return gameServer_; }
    ImTestServer& im() { return *im_; }
    zerva_test::VoiceServer& voice() { return voice_; }
    zerva_test::VoiceFileTestServer& voiceFiles() { return voiceFiles_; }
    const DemoData& demoData() const { return data_; }
    // The subsystem whose handler set is being installed (for handle()).
    const std::string& installing() const { return installing_; }

private:
    webapitest::WebApiReply answer(const std::string& module, const std::string& action, const CallHandler& handler,
                                   const webapitest::WebApiRequest& request);
    void problem(const std::string& text);
    bool serveMedia(std::string* error);
    void serveFolder(const std::string& folder);
    bool installFixedAnswers();
    bool seedLobby(std::string* error);
    // A game server session ended: the lobby hears of it.
    void gameEnded(const Json::Value& description);
    // How long the session's game runs before it ends by itself (an arena
    // match), in milliseconds; 0 for a game its player ends.
    int matchLength(const Json::Value& description) const;
    Json::Value seatsOf(const Json::Value& description) const;

    ServiceOptions options_;
    StateFolder stateFolder_;
    webapitest::WebApiTestServer webApi_;
    testserver::HttpTestServer media_;
    testserver::HttpTestServer secureMedia_{testserver::HttpTestServer::Transport::SharedTls};
    zerva_test::GameServer gameServer_;
    std::unique_ptr<lobbytest::LobbyTestServer> lobby_;
    std::unique_ptr<ImTestServer> im_;
    zerva_test::VoiceServer voice_;
    zerva_test::VoiceFileTestServer voiceFiles_;
    DemoData data_;

    std::recursive_mutex stateMutex_;
    Json::Value state_{Json::objectValue};
    // What the lobby shows of each account in a queue, under stateMutex_.
    QueueLooks queueLooks_;

    mutable std::mutex problemsMutex_;
    std::vector<std::string> problems_;
    std::map<std::pair<std::string, std::string>, std::string> answeredBy_;  // (m, a) -> subsystem
    // (m, a) -> the gate and the requests it holds, under stateMutex_.
    std::map<std::pair<std::string, std::string>, std::pair<std::string, RequestFilter>> heldAt_;
    // (m, a) -> the requests whose answers are lost, under stateMutex_.
    std::map<std::pair<std::string, std::string>, RequestFilter> lost_;
    // Report type -> (subsystem, handler).
    std::map<std::string, std::pair<std::string, CallHandler>> reports_;
    MatchHandler matchOver_;
    std::string installing_;
    std::string startError_;
    bool started_ = false;
};

} // namespace localservice
