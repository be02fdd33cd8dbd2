#include "LocalService.h"

#include <openssl/evp.h>

#include "ServiceRegistry.h"
#include "ServiceText.h"
#include "StateShape.h"

#include "tarnix/lobby/GlsRecords.h"
#include "tarnix/lobby/RecordJson.h"

#include <json/writer.h>

#include <algorithm>
#include <mutex>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#ifndef ZERVA_DEMO_DATA_DIR
#define ZERVA_DEMO_DATA_DIR "tests/data/demo"
#endif
#ifndef ZERVA_DEMO_MEDIA_DIR
#define ZERVA_DEMO_MEDIA_DIR "demo-media"
#endif

namespace localservice {

namespace {

bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

std::string contentTypeOf(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".png") return "image/png";
    if (extension == ".webp") return "image/webp";
    if (extension == ".gif") return "image/gif";
    if (extension == ".mp4") return "video/mp4";
    if (extension == ".json") return "application/json";
    if (extension == ".html") return "text/html; charset=utf-8";
    if (extension == ".css") return "text/css; charset=utf-8";
    if (extension == ".js") return "text/javascript; charset=utf-8";
    return "application/octet-stream";
}

bool holds(const Json::Value& list, const std::string& text) {
    if (!list.isArray()) return false;
    for (const auto& item : list) {
        if (item.isString() && item.asString() == text) return true;
    }
    return false;
}

} // namespace

// ---- Call -------------------------------------------------------------------

Call::Call(LocalService& service, const webapitest::WebApiRequest& request, Json::Value& state)
    : service_(service), request_(request), state_(state) {}

Json::Value& Call::data(const std::string& subsystem) {
    Json::Value& data = state_[subsystem];
    if (!data.isObject()) data = Json::Value(Json::objectValue);
    return data;
}

Json::Value* Call::account() {
    const std::string token = param("logintoken");
    if (token.empty()) return nullptr;
    Json::Value& accounts = data("accounts")["accounts"];
    if (!accounts.isArray()) return nullptr;
    for (auto& account : accounts) {
        if (account.isObject() && holds(static_cast<const Json::Value&>(account)["tokens"], token)) return &account;
    }
    return nullptr;
}

Json::Value* Call::user() {
    Json::Value* found = account();
    return found ? &(*found)["user"] : nullptr;
}

Json::Value* Call::accountById(long long id) {
    Json::Value& accounts = data("accounts")["accounts"];
    if (!accounts.isArray()) return nullptr;
    for (auto& account : accounts) {
        if (idOf(&static_cast<const Json::Value&>(account)["user"]) == id) return &account;
    }
    return nullptr;
}

std::vector<Json::Value*> Call::users() {
    std::vector<Json::Value*> out;
    Json::Value& accounts = data("accounts")["accounts"];
    if (!accounts.isArray()) return out;
    for (auto& account : accounts) out.push_back(&account["user"]);
    return out;
}

Json::Value Call::shape(const std::string& record, const Json::Value& value) {
    return AnswerShapes::instance().project(record, value);
}

Json::Value Call::shapeEach(const std::string& record, const Json::Value& list) {
    Json::Value out(Json::arrayValue);
    if (!list.isArray()) return out;
    for (const auto& item : list) out.append(shape(record, item));
    return out;
}

Json::Value ok() {
    Json::Value body(Json::objectValue);
    body["ret"] = 0;
    body["msg"] = "ok";
    return body;
}

Json::Value failure(int ret, const std::string& msg) {
    Json::Value body(Json::objectValue);
    body["ret"] = ret;
    body["msg"] = msg;
    return body;
}

Json::Value loginExpired() { return failure(-1024, "登录已过期，请重新登录"); }

Json::Value pageOf(const Json::Value& list, long long page, long long size) {
    Json::Value out(Json::arrayValue);
    if (!list.isArray() || page < 1 || size < 1) return out;
    const long long first = (page - 1) * size;
    for (long long i = first; i < first + size && i < static_cast<long long>(list.size()); ++i) {
        out.append(list[static_cast<Json::ArrayIndex>(i)]);
    }
    return out;
}

long long idOf(const Json::Value* user) {
    if (!user || !user->isObject()) return -1;
    const Json::Value& id = (*user)["id"];
    return id.isIntegral() ? id.asInt64() : -1;
}

Json::Value& perAccount(Json::Value& map, long long accountId) {
    if (!map.isObject()) map = Json::Value(Json::objectValue);
    Json::Value& list = map[std::to_string(accountId)];
    if (!list.isArray()) list = Json::Value(Json::arrayValue);
    return list;
}

Json::Value* findById(Json::Value& list, const char* key, long long id) {
    if (!list.isArray()) return nullptr;
    for (auto& item : list) {
        // Read through a const view: a missing key must not be added.
        const Json::Value& value = static_cast<const Json::Value&>(item).get(key, Json::Value());
        if (item.isObject() && value.isIntegral() && value.asInt64() == id) return &item;
    }
    return nullptr;
}

namespace {
bool holdsId(Json::Value& map, long long owner, long long id) {
    for (const auto& each : perAccount(map, owner)) {
        if (each.asInt64() == id) return true;
    }
    return false;
}
}  // namespace

int relationBetween(Call& call, long long user, long long player) {
    Json::Value& data = call.data("profile");
    if (holdsId(data["blacklists"], user, player)) return 2;
    const bool follows = holdsId(data["follows"], user, player);
    const bool fan = holdsId(data["follows"], player, user);
    if (follows && fan) return 4;
    if (follows) return 1;
    return fan ? 3 : 0;
}

std::string passwordDigestOf(const Json::Value& account) {
    if (account.isMember("password_md5")) return account["password_md5"].asString();
    const std::string password = account.get("password", "").asString();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(password.data(), password.size(), digest, &size, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

const Json::Value* findChargepoint(Call& call, long long id, long long* gameId) {
    if (gameId) *gameId = -1;
    // No charge point has an id of 0 or below: a request without one (-1)
    // must not match a record that lacks its id.
    if (id <= 0) return nullptr;
    Json::Value& purchase = call.data("purchase");
    // A bundle's own record first: a recommended package may name one of its
    // charge points, which the bundle prices.
    for (auto& pack : purchase["packs"]) {
        if (const Json::Value* found = findById(pack["chargepoints"], "chargepoint_id", id)) return found;
    }
    for (const char* list : {"vip", "svip", "vip_upgrade", "recommended"}) {
        if (const Json::Value* found = findById(purchase[list], "chargepoint_id", id)) return found;
    }
    for (auto& game : call.data("catalogue")["games"]) {
        if (const Json::Value* found = findById(game["chargepoints"], "chargepoint_id", id)) {
            if (gameId) *gameId = game.get("game_id", -1).asInt64();
            return found;
        }
    }
    // The save a player buys for the account he invites to a multi-player game.
    for (const auto& game : call.data("invite")["lan_games"]) {
        const Json::Value& point = game["chargepoint_info"];
        if (point.isObject() && point.get("chargepoint_id", -1).asInt64() == id) return &point;
    }
    // The save serials on sale carry their own charge point.
    for (const auto& serials : call.data("saves")["serials"]) {
        for (const auto& serial : serials) {
            const Json::Value& point = serial["chargepoint"];
            if (point.isObject() && point.get("chargepoint_id", -1).asInt64() == id) {
                if (gameId) *gameId = serial.get("game_id", -1).asInt64();
                return &point;
            }
        }
    }
    if (Json::Value* goods = findShopGoods(call, id)) return &(*goods)["chargepoint"];
    if (Json::Value* skin = call.user() ? findNinjaSkin(call, idOf(call.user()), id) : nullptr) {
        return &(*skin)["chargepoint"];
    }
    if (Json::Value* goods = call.user() ? findArenaGoods(call, idOf(call.user()), id) : nullptr) {
        return &(*goods)["chargepoint"];
    }
    return nullptr;
}

Json::Value* findShopGoods(Call& call, long long chargepointId) {
    if (chargepointId <= 0) return nullptr;
    Json::Value& tabs = call.data("catalogue")["shop_goods"];
    if (!tabs.isObject()) return nullptr;
    for (const auto& tab : tabs.getMemberNames()) {
        if (!tabs[tab].isArray()) continue;
        for (Json::Value& goods : tabs[tab]) {
            const Json::Value& point = goods["chargepoint"];
            if (point.isObject() && point.get("id", -1).asInt64() == chargepointId) return &goods;
        }
    }
    return nullptr;
}

Json::Value* findArenaGoods(Call& call, long long accountId, long long chargepointId) {
    // Entries that are not sold carry -1 for their charge point.
    if (chargepointId <= 0) return nullptr;
    Json::Value& ninja = call.data("ninja");
    for (const char* list : {"playgrounds", "substitutes"}) {
        for (Json::Value& goods : perAccount(ninja[list], accountId)) {
            const Json::Value& point = goods["chargepoint"];
            if (point.isObject() && point.get("chargepoint_id", -1).asInt64() == chargepointId) return &goods;
        }
    }
    return nullptr;
}

Json::Value* findNinjaSkin(Call& call, long long accountId, long long chargepointId) {
    // A request without a charge point (-1) names no skin, not every skin
    // that is not for sale.
    if (chargepointId <= 0) return nullptr;
    for (Json::Value& ninja : perAccount(call.data("ninja")["ninjas"], accountId)) {
        for (Json::Value& skin : ninja["skins"]) {
            const Json::Value& point = skin["chargepoint"];
            if (point.isObject() && point.get("chargepoint_id", -1).asInt64() == chargepointId) return &skin;
        }
    }
    return nullptr;
}

int deviceNumber(const Json::Value& account, const std::string& device) {
    const Json::Value& devices = account["devices"];
    if (!devices.isArray() || device.empty()) return 0;
    for (Json::ArrayIndex i = 0; i < devices.size(); ++i) {
        if (devices[i].asString() == device) return static_cast<int>(i + 1);
    }
    return 0;
}

Json::Value signInRecord(Call& call, Json::Value& account) {
    const std::string device = call.param("deviceid");
    Json::Value& tokens = account["tokens"];
    if (!tokens.isArray()) tokens = Json::Value(Json::arrayValue);
    const std::string token = "tok-" + std::to_string(idOf(&account["user"])) + "-" + std::to_string(tokens.size() + 1);
    tokens.append(token);
    Json::Value& devices = account["devices"];
    if (!devices.isArray()) devices = Json::Value(Json::arrayValue);
    if (!device.empty() && !holds(devices, device)) devices.append(device);

    Json::Value user = account["user"];
    user["device_info"]["device_uuid"] = device;
    if (const int number = deviceNumber(account, device)) user["device_info"]["id"] = number;
    user["device_info"]["login_token"] = token;
    user["device_info"]["bind_account"] = account.get("login", "").asString();
    user["device_info"]["last_login_time"] = static_cast<Json::Int>(nowSeconds());
    return user;
}

// ---- LocalService -----------------------------------------------------------

namespace {

// The game server of the demo: a session lasts as long as its player stays,
// and its end reaches the lobby, which then no longer counts the game as
// the account's running one.
zerva_test::GameServerOptions gameServerOptions(const ServiceOptions& options,
                                                std::function<void(const Json::Value&)> ended,
                                                std::function<Json::Value(const Json::Value&)> seats,
                                                std::function<int(const Json::Value&)> matchMs,
                                                std::function<Json::Value(const Json::Value&)> matchOver) {
    zerva_test::GameServerOptions made;
    made.maxSessionMs = options.gameSessionMs;
    made.sessionEnded = std::move(ended);
    made.seats = std::move(seats);
    made.matchMs = std::move(matchMs);
    made.matchOver = std::move(matchOver);
    return made;
}

// The game mode of an arena match.
constexpr int kArenaGameMode = 5;

} // namespace

LocalService::LocalService(ServiceOptions options)
    : options_(std::move(options)),
      stateFolder_(options_.stateFolder),
      gameServer_(gameServerOptions(
          options_, [this](const Json::Value& description) { gameEnded(description); },
          [this](const Json::Value& description) { return seatsOf(description); },
          [this](const Json::Value& description) { return matchLength(description); },
          [this](const Json::Value& description) {
              return matchOver_ ? matchOver_(description) : Json::Value();
          })) {
    if (options_.dataFolder.empty()) options_.dataFolder = ZERVA_DEMO_DATA_DIR;
    if (options_.mediaFolder.empty()) options_.mediaFolder = ZERVA_DEMO_MEDIA_DIR;
}

LocalService::~LocalService() { stop(); }

bool LocalService::start(std::string* error) {
    if (started_) return true;
    // Before any server speaks TLS: the authority may be the kept one.
    if (!stateFolder_.open(error)) return false;
    // A port the last run had and cannot have again is an error: the
    // client that is still running knows only that one.
    auto listening = [this](const char* server) {
        const int kept = stateFolder_.port(server);
        return kept > 0 ? " at the port of the last run, " + std::to_string(kept) : std::string();
    };
    if (!media_.start("127.0.0.1", stateFolder_.port("media"))) {
        return fail(error, "the media server cannot listen" + listening("media"));
    }
    if (!secureMedia_.start("127.0.0.1", stateFolder_.port("media_tls"))) {
        return fail(error, "the secure media server cannot listen" + listening("media_tls"));
    }
    if (!data_.load(options_.dataFolder, mediaUrl(), error, secureMediaUrl())) return false;
    for (const auto& file : data_.files()) {
        Json::Value own(Json::objectValue);
        for (const std::string& name : file.data.getMemberNames()) {
            if (name != "about") own[name] = file.data[name];
        }
        state_[file.subsystem] = std::move(own);
    }
    // What the users changed in the last run stands in for the demo data,
    // where it is of the kinds the demo data has.
    if (const Json::Value* saved = stateFolder_.savedState()) {
        std::vector<SetAsideEntry> misfits;
        takeSavedState(state_, *saved, stateFolder_.takenApart(), &misfits);
        for (const SetAsideEntry& entry : misfits) stateFolder_.setAside(entry);
    }
    stateFolder_.replayJournal(state_);
    if (!serveMedia(error)) return false;

    std::string reason;
    if (!gameServer_.start(&reason, stateFolder_.port("game_server"))) {
        return fail(error, "game server: " + reason + listening("game_server"));
    }
    lobbytest::LobbyTestServer::Options lobbyOptions;
    lobbyOptions.port = stateFolder_.port("lobby");
    lobbyOptions.autoAssignMs = options_.lobbyAssignMs;
    lobbyOptions.gsTcpPort = gameServer_.port();
    lobby_ = std::make_unique<lobbytest::LobbyTestServer>(lobbyOptions);
    if (!seedLobby(error)) return false;
    if (options_.logCalls) {
        // Who waits where, after every change: what a queue page shows is checked against it.
        lobby_->setQueueWatcher([](const std::map<int, std::vector<int>>& queues) {
            std::ostringstream line;
            line << "queues";
            for (const auto& [regionId, queue] : queues) {
                line << " " << regionId << "=[";
                for (size_t i = 0; i < queue.size(); ++i) line << (i ? "," : "") << queue[i];
                line << "]";
            }
            say(line.str());
        });
        // What a start asked the lobby for: the save a player chose is checked against it.
        lobby_->setJoinWatcher([](int accountId, const Tarnix::GlsQueueJoinInfo& join) {
            std::ostringstream line;
            line << "account " << accountId << " joins game " << join.gameId << " mode "
                 << static_cast<int>(join.gameMode) << " serial " << join.serialId << " save " << join.saveId
                 << " mod " << join.modId;
            say(line.str());
        });
    }
    if (options_.logCalls) {
        // A room made by a start, as the lobby holds it: what the room pages show is checked against it.
        lobby_->setRoomWatcher([](const Tarnix::GlsRoomRecord& room, const std::string& password) {
            Json::Value digestOf(Json::objectValue);
            digestOf["password"] = password;
            std::ostringstream line;
            line << "room " << room.roomId << " of game " << room.game.gameId << " made by account "
                 << room.players.front().accountId << ", " << room.players.size() << "/" << room.game.maxPlayer
                 << " seated, " << (room.hasPassword ? "locked by password md5 " + passwordDigestOf(digestOf) : "open");
            say(line.str());
        });
    }
    if (!lobby_->start(&reason)) return fail(error, "lobby: " + reason + listening("lobby"));
    im_ = std::make_unique<ImTestServer>(stateFolder_.port("im"));
    if (im_->port() <= 0) return fail(error, "the IM server cannot listen" + listening("im"));
    if (!voice_.start(&reason, stateFolder_.port("voice"))) {
        return fail(error, "voice server: " + reason + listening("voice"));
    }
    if (!voiceFiles_.start(stateFolder_.port("voice_files"))) {
        return fail(error, "the voice file service cannot listen" + listening("voice_files"));
    }

    webApi_.handleUnknown([this](const webapitest::WebApiRequest& request) {
        const std::string call = request.module() + "/" + request.action();
        problem("unanswered call " + call);
        return webapitest::WebApiReply::json(compact(failure(-1, "unknown call " + call)));
    });
    if (!installFixedAnswers()) return fail(error, startError_);
    for (const HandlerSet& set : handlerSets()) {
        installing_ = set.subsystem;
        try {
            set.install(*this);
        } catch (const std::exception& e) {
            // Data of a shape the installer did not expect, in a place the
            // demo data does not describe: said, never an abort.
            installing_.clear();
            return fail(error, std::string("the ") + set.subsystem + " handlers cannot start on this data: " + e.what());
        }
    }
    installing_.clear();
    if (!startError_.empty()) return fail(error, startError_);
    stateFolder_.startSaving(
        [this] { return withState([this](const Json::Value& state) { return stateFolder_.snapshotOf(state); }); });
    // As the service's web servers: an address past nginx's 8 KB is
    // refused with 414, never read whole.
    webApi_.setRequestLineLimit(kRequestLineLimit);
    if (!webApi_.start(stateFolder_.port("web_api"))) {
        return fail(error, "the web API cannot listen" + listening("web_api"));
    }
    if (!stateFolder_.writePorts(ports(), error)) return false;
    started_ = true;
    return true;
}

void LocalService::stop() {
    webApi_.stop();
    media_.stop();
    secureMedia_.stop();
    if (lobby_) lobby_->stop();
    gameServer_.stop();
    im_.reset();
    voice_.stop();
    voiceFiles_.stop();
    // After every server: nothing changes the state any more (the IM
    // server's last messages, a match that ended, a payment), so the last
    // save holds it all.
    stateFolder_.stop();
    started_ = false;
}

void LocalService::appendToState(const std::string& subsystem, const std::string& list, const Json::Value& entry) {
    std::lock_guard<std::recursive_mutex> lock(stateMutex_);
    Json::Value& part = state_[subsystem];
    Json::Value* target = part.isNull() || part.isObject() ? &part[list] : nullptr;
    if (!target || !(target->isNull() || target->isArray())) {
        problem(subsystem + "." + list + " is no list: an entry for it is dropped");
        return;
    }
    target->append(entry);
    stateFolder_.journal(subsystem, list, entry);
}

std::string LocalService::webUrl() const { return webApi_.baseUrl(); }
std::string LocalService::mediaUrl() const { return media_.baseUrl(); }
std::string LocalService::secureMediaUrl() const { return secureMedia_.baseUrl(); }

std::string LocalService::agreementUrl() const { return mediaUrl() + "/agreement.html"; }
int LocalService::lobbyPort() const { return lobby_ ? lobby_->port() : 0; }
int LocalService::gameServerPort() const { return gameServer_.port(); }
int LocalService::imPort() const { return im_ ? im_->port() : 0; }
int LocalService::voicePort() const { return voice_.port(); }
std::string LocalService::voiceFilesUrl() const { return voiceFiles_.baseUrl(); }

Json::Value LocalService::ports() const {
    Json::Value out(Json::objectValue);
    out["web_api"] = webApi_.port();
    out["media"] = media_.port();
    out["media_tls"] = secureMedia_.port();
    out["lobby"] = lobbyPort();
    out["game_server"] = gameServerPort();
    out["im"] = imPort();
    out["voice"] = voicePort();
    out["voice_files"] = voiceFiles_.http.port();
    out["web_url"] = webUrl();
    return out;
}

Json::Value LocalService::clientSettings() const {
    Json::Value settings(Json::objectValue);
    settings["web_url"] = webUrl();
    settings["web_url_saltero"] = webUrl();
    settings["im_host"] = "127.0.0.1";
    settings["im_port"] = imPort();
    // Room games talk over the service's team voice rooms.
    settings["voice_server"] = voice_.address();
    // Voice messages in the chat go through the service's voice file store.
    settings["voice_file_service"] = voiceFilesUrl();
    // The voice app of this machine's rooms, for either channel.
    for (const char* prefix : {"voice_", "voice_partner_"}) {
        settings[std::string(prefix) + "app_id"] = "1000000001";
        settings[std::string(prefix) + "app_key"] = "local-service";
    }
    // The service's pages come from its media server: they may ask the
    // client's local page server to act.
    Json::Value pageHosts(Json::arrayValue);
    pageHosts.append("127.0.0.1:" + std::to_string(media_.port()));
    settings["web_page_hosts"] = pageHosts;
    // The IM, lobby, game and voice servers speak TLS with the test authority; its
    // file lives as long as this process.
    settings["tls_ca_file"] = ImTestServer::caFile();
    // The agreement is one of the service's own pages on its media server.
    settings["agreement_url"] = agreementUrl();
    return settings;
}

bool LocalService::writeClientSettings(const std::string& path, std::string* error) const {
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << compact(clientSettings()) << "\n";
        if (!out) return fail(error, "cannot write " + temporary);
    }
    std::filesystem::rename(temporary, target, ec);
    return ec ? fail(error, "cannot write " + path + ": " + ec.message()) : true;
}

void LocalService::handle(const std::string& module, const std::string& action, CallHandler handler) {
    const std::string owner = installing_.empty() ? "a test" : installing_;
    auto [it, fresh] = answeredBy_.emplace(std::make_pair(module, action), owner);
    if (!fresh && it->second != owner && !installing_.empty()) {
        startError_ = module + "/" + action + " is answered by " + it->second + " and " + owner;
        return;
    }
    it->second = owner;
    webApi_.handle(module, action, [this, module, action, handler = std::move(handler)](
                                       const webapitest::WebApiRequest& request) {
        return answer(module, action, handler, request);
    });
}

void LocalService::handleReport(const std::string& type, CallHandler handler) {
    const std::string owner = installing_.empty() ? "a test" : installing_;
    auto found = reports_.find(type);
    if (found != reports_.end() && found->second.first != owner && !installing_.empty()) {
        startError_ = "Anony/report of type " + type + " is answered by " + found->second.first + " and " + owner;
        return;
    }
    const bool first = reports_.empty();
    reports_[type] = {owner, std::move(handler)};
    if (!first) return;
    // One handler for the call, choosing by the type; it runs with the
    // state locked, like every handler, so the table is read safely.
    const std::string installer = installing_;
    installing_ = "reports";
    handle("Anony", "report", [this](Call& call) {
        auto kind = reports_.find(call.param("type"));
        return kind == reports_.end() ? failure(1, "参数错误") : kind->second.second(call);
    });
    installing_ = installer;
}

webapitest::WebApiReply LocalService::answer(const std::string& module, const std::string& action,
                                             const CallHandler& handler,
                                             const webapitest::WebApiRequest& request) {
    Json::Value body;
    std::string gate;
    bool lose = false;
    {
        std::lock_guard<std::recursive_mutex> lock(stateMutex_);
        const auto held = heldAt_.find(std::make_pair(module, action));
        if (held != heldAt_.end() && (!held->second.second || held->second.second(request))) {
            gate = held->second.first;
        }
        const auto lost = lost_.find(std::make_pair(module, action));
        lose = lost != lost_.end() && (!lost->second || lost->second(request));
        Call call(*this, request, state_);
        try {
            body = handler(call);
        } catch (const std::exception& e) {
            // A handler that met data of a shape it did not expect: the
            // client sees a failure, the log says why, the service lives on.
            problem(module + "/" + action + ": the handler failed: " + e.what());
            body = failure(-1, "service error");
        }
        // A changed name, face, title or membership is what the lobby's
        // queue shows of the account from now on.
        if (lobby_) queueLooks_.sync(state_, *lobby_);
    }
    // Any handler may have changed the state (the state folder keeps it).
    stateFolder_.changed();
    if (options_.checkAnswers) {
        for (const std::string& text : AnswerShapes::instance().checkAnswer(module, action, body)) problem(text);
    }
    if (options_.logCalls) {
        say("answered " + module + "/" + action + " ret " +
            std::to_string(body["ret"].isInt() ? body["ret"].asInt() : -1));
    }
    webapitest::WebApiReply reply = webapitest::WebApiReply::json(compact(body));
    reply.drop = lose;
    return gate.empty() ? reply : reply.heldAt(gate);
}

void LocalService::holdAnswers(const std::string& module, const std::string& action, const std::string& gate,
                               RequestFilter which) {
    std::lock_guard<std::recursive_mutex> lock(stateMutex_);
    heldAt_[std::make_pair(module, action)] = {gate, std::move(which)};
}

void LocalService::loseAnswers(const std::string& module, const std::string& action, RequestFilter which) {
    std::lock_guard<std::recursive_mutex> lock(stateMutex_);
    lost_[std::make_pair(module, action)] = std::move(which);
}

void LocalService::keepAnswers(const std::string& module, const std::string& action) {
    std::lock_guard<std::recursive_mutex> lock(stateMutex_);
    lost_.erase(std::make_pair(module, action));
}

void LocalService::pushNotice(long long account, int type, const Json::Value& content) {
    // Web-side notices travel as the lobby's push record of this kind.
    constexpr int kLobbyPush = 6;
    Tarnix::GlsPush push;
    push.type = type;
    push.content = compact(content);
    lobby().pushRecord(static_cast<int>(account), kLobbyPush, push);
}

void LocalService::problem(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(problemsMutex_);
        problems_.push_back(text);
    }
    say(text);
}

std::vector<std::string> LocalService::problems() const {
    std::lock_guard<std::mutex> lock(problemsMutex_);
    return problems_;
}

bool LocalService::installFixedAnswers() {
    for (const auto& file : data_.files()) {
        installing_ = file.subsystem;
        const Json::Value& answers = file.data["answers"];
        for (const std::string& call : answers.getMemberNames()) {
            const auto slash = call.find('/');
            const std::string subsystem = file.subsystem;
            // Read at answer time: a handler may have changed the fixed answer.
            handle(call.substr(0, slash), call.substr(slash + 1), [subsystem, call](Call& c) {
                return c.data(subsystem)["answers"][call];
            });
        }
    }
    installing_.clear();
    return startError_.empty();
}

void LocalService::serveFolder(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path root(folder);
    if (!std::filesystem::is_directory(root, ec)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = "/" + std::filesystem::relative(entry.path(), root, ec).generic_string();
        const std::string file = entry.path().string();
        const std::string type = contentTypeOf(entry.path());
        // Read per request: the videos stay on disk until someone plays
        // them. Byte ranges are answered, so a player can seek.
        const testserver::HttpTestHandler handler = [file, type](const testserver::HttpTestRequest& request) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            if (!in) return testserver::HttpTestReply::text(404, "not found");
            return testserver::HttpTestReply::fileBytes(request, bytes.str(), type);
        };
        media_.setHandler(path, handler);
        secureMedia_.setHandler(path, handler);
    }
}

bool LocalService::serveMedia(std::string* error) {
    // What the build painted and filmed, and the service's own web pages
    // as they lie in the data folder's "web/" (the agreement at the root).
    serveFolder(options_.mediaFolder);
    serveFolder(options_.dataFolder + "/web");
    for (const auto& file : data_.files()) {
        const Json::Value& downloads = file.data["media"]["downloads"];
        if (downloads.isNull()) continue;
        if (!downloads.isArray()) return fail(error, file.path + ": \"downloads\" is not a list");
        for (const auto& download : downloads) {
            if (!download["file"].isString() || !download["size"].isUInt64()) {
                return fail(error, file.path + ": a download needs \"file\" and \"size\"");
            }
            for (const char* count : {"piece_bytes", "pause_ms"}) {
                if (download.isMember(count) && !download[count].isUInt()) {
                    return fail(error, file.path + ": a download's \"" + count + "\" is not a count");
                }
            }
            testserver::HttpTestReply reply = testserver::HttpTestReply::generatedBody(download["size"].asUInt64());
            // A slow one, to watch its progress: pieces of that many bytes
            // with a pause after each.
            reply.pieceSize = download.get("piece_bytes", 0).asUInt();
            reply.pauseMs = static_cast<int>(download.get("pause_ms", 0).asUInt());
            media_.setReply("/" + download["file"].asString(), reply);
            secureMedia_.setReply("/" + download["file"].asString(), reply);
        }
    }
    return true;
}

void LocalService::gameEnded(const Json::Value& description) {
    if (!lobby_ || !description.isObject() || !description["accountId"].isInt()) return;
    const int account = description["accountId"].asInt();
    const bool watched = description.get("spectating", 0).asInt() != 0;
    if (options_.logCalls) {
        say(std::string("the ") + (watched ? "watch" : "game") + " of account " + std::to_string(account) + " ended");
    }
    lobby_->endGame(account, watched);
}

int LocalService::matchLength(const Json::Value& description) const {
    if (options_.arenaMatchSeconds <= 0 || !description.isObject()) return 0;
    if (description.get("gameMode", 0).asInt() != kArenaGameMode || description.get("spectating", 0).asInt() != 0) {
        return 0;
    }
    // A match is one against the opponent the lobby seated beside the player.
    const Json::Value seats = seatsOf(description);
    return seats.isArray() && seats.size() > 1 ? options_.arenaMatchSeconds * 1000 : 0;
}

void LocalService::handleMatchOver(MatchHandler handler) {
    if (matchOver_) {
        startError_ = installing_ + ": a second subsystem settles the matches";
        return;
    }
    matchOver_ = std::move(handler);
}

// The room the lobby seated the account in (or the game it watches): who
// sits where, for the game server's player lists.
Json::Value LocalService::seatsOf(const Json::Value& description) const {
    if (!lobby_ || !description.isObject() || !description["accountId"].isInt()) return Json::Value();
    const auto seats = lobby_->seatsAround(description["accountId"].asInt());
    if (!seats) return Json::Value();
    Json::Value list(Json::arrayValue);
    for (const Tarnix::GlsPlayerEntry& player : *seats) list.append(Tarnix::record::toJson(player));
    return list;
}

bool LocalService::seedLobby(std::string* error) {
    std::map<int, Tarnix::GlsRegionStatus> regions;
    for (const auto& file : data_.files()) {
        const Json::Value& lobby = file.data["lobby"];
        if (lobby.isNull()) continue;
        if (!lobby.isObject()) return fail(error, file.path + ": \"lobby\" is not an object");
        for (const auto& region : lobby["regions"]) {
            const auto status = Tarnix::record::fromJson<Tarnix::GlsRegionStatus>(region);
            lobby_->addRegion(status);
            regions[status.regionId] = status;
        }
        for (const auto& game : lobby["games"]) {
            lobby_->addGame(game["game_id"].asInt(), game["game_name"].asString(), game["short_game_name"].asString());
        }
    }
    // A room made by a start names its game as the catalogue does, and shows
    // the cover the demo paints for it, as the demo's own rooms do.
    for (const auto& file : data_.files()) {
        if (file.subsystem != "catalogue") continue;
        std::set<std::string> painted;
        for (const auto& picture : file.data["media"]["pictures"]) painted.insert(picture["file"].asString());
        for (const auto& game : file.data["games"]) {
            Tarnix::GlsGameBrief brief;
            brief.gameId = game["game_id"].asInt();
            brief.name = game["game_name"].asString();
            const std::string cover = "games/g" + std::to_string(brief.gameId) + "_cover.jpg";
            if (painted.count(cover)) brief.picture = mediaUrl() + "/pictures/" + cover;
            brief.maxPlayer = game.get("max_player", -1).asInt();
            brief.category = game.get("category", -1).asInt();
            brief.level = game.get("level", -1).asInt();
            brief.vipLevel = game.get("vip_level", -1).asInt();
            brief.svipLevel = game.get("svip_level", -1).asInt();
            lobby_->setGameBrief(brief);
        }
    }
    std::vector<Tarnix::GlsQueueMember> others;
    for (const auto& file : data_.files()) {
        const Json::Value& lobby = file.data["lobby"];
        if (lobby.isNull()) continue;
        // Who else a queue page sees waiting in a region.
        const Json::Value& queued = lobby["queue_members"];
        for (const std::string& region : queued.getMemberNames()) {
            Tarnix::GlsRegionDetail detail;
            detail.result = 0;
            detail.message = "ok";
            const int regionId = std::atoi(region.c_str());
            const auto known = regions.find(regionId);
            if (known == regions.end()) return fail(error, file.path + ": queue members of an unknown region " + region);
            detail.status = known->second;
            for (const auto& member : queued[region]) {
                detail.members.push_back(Tarnix::record::fromJson<Tarnix::GlsQueueMember>(member));
                const bool known = std::any_of(others.begin(), others.end(), [&](const Tarnix::GlsQueueMember& m) {
                    return m.accountId == detail.members.back().accountId;
                });
                if (!known) others.push_back(detail.members.back());
            }
            // A player who joins finds himself behind them.
            lobby_->setRegionDetail(regionId, detail, lobbytest::LobbyTestServer::Joiners::Listed);
        }
        // The demo's own accounts as a queue's member list shows them: the
        // data's covers with what their records hold now.
        queueLooks_.readData(lobby);
        // Rooms to join; a locked one keeps its password beside the record.
        for (const auto& room : lobby["rooms"]) {
            lobby_->addRoom(Tarnix::record::fromJson<Tarnix::GlsRoomRecord>(room), room["password"].asString());
        }
        // Who an arena match meets once its server is assigned.
        // One player, or a list of them: a match meets the first who is not
        // the player himself.
        const Json::Value& opponent = lobby["arena_opponent"];
        if (!opponent.isNull()) {
            Json::Value players = opponent;
            if (!players.isArray()) {
                players = Json::Value(Json::arrayValue);
                players.append(opponent);
            }
            std::vector<Tarnix::GlsPlayerEntry> candidates;
            for (const Json::Value& one : players) {
                if (!one.isObject()) return fail(error, file.path + ": \"arena_opponent\" holds a player that is not an object");
                candidates.push_back(Tarnix::record::fromJson<Tarnix::GlsPlayerEntry>(one));
            }
            lobby_->setArenaOpponents(candidates);
        }
        // Games running that a user may watch, all on the service's own game server.
        for (const auto& game : lobby["watchable"]) {
            Tarnix::GlsObserveGameResult::ObserveGsInfo where;
            where.id = game["id"].asInt();
            where.gsAddress = "127.0.0.1";
            where.tcpPort = gameServer_.port();
            lobby_->addObservableGame(Tarnix::record::fromJson<Tarnix::GlsObservableGameList::ObservableGame>(game),
                                      where);
        }
    }
    // The same people wait ahead of a player who joins an empty queue, and
    // are served one after another within the queue's seconds.
    if (options_.queueSeconds > 0 && !others.empty()) {
        lobby_->setWaitingAhead(others, options_.queueSeconds * 1000 / static_cast<int>(others.size()));
    }
    queueLooks_.sync(state_, *lobby_);
    return true;
}

} // namespace localservice
