// The user information page's calls: the nickname and its quota, the avatar
// (from the list or uploaded; an upload is served back from the media
// server), the skins, of which the one worn goes into the user record that
// get_users_info hands out, the titles, the shipping address and the custom
// background. The titles and skins are the account's as the ledger keeps
// them: every account's and those bought in the shop.
#include <string>
#include <vector>

#include "Ledger.h"
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

// An empty name is turned away before anything is written, so a refused request leaves the name
// alone and is not counted.
Json::Value nickname(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const std::string name = call.param("nick_name");
    if (name.empty()) return failure(1, "昵称不能为空");
    (*user)["nickname"] = name;
    // The entry is created on the first rename; null reads as 0, so the count starts at 1.
    // nicknameQuota reads it under the same key, the account id as text.
    Json::Value& changes = call.data("userinfo")["nickname_changes"][std::to_string(idOf(user))];
    changes = changes.asInt() + 1;
    return ok();
}

// One free rename for members and non-members alike; the client lets
// members rename without asking.
Json::Value nicknameQuota(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const std::string id = std::to_string(idOf(user));
    Json::Value body = ok();
    body["user_operation_info"]["account"] = id;
    // Read with get(), which adds no entry for an account that has never renamed; it is reported
    // as 0.
    body["user_operation_info"]["modify_nickname_num"] = call.data("userinfo")["nickname_changes"].get(id, 0).asInt();
    return body;
}

Json::Value titles(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value body = ok();
    body["account_titles"] = Call::shapeEach("ptc::account_title_entity", ledger::titlesOf(call, idOf(user)));
    return body;
}

// The stored address with its region names, and the region lists.
Json::Value address(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& data = call.data("userinfo");
    Json::Value& regions = data["regions"];
    // A copy, or an empty object when no address is stored. The names filled in below reach the
    // reply only, while the state keeps the ids.
    Json::Value stored = data["addresses"].get(std::to_string(idOf(user)), Json::Value(Json::objectValue));
    // One row for each region level. "list" is the key under the regions, "idKey" the id's key in
    // a region record and "storedKey" the id's key in the saved address. "nameKey" is used twice:
    // to read the name from the record and to write it into the address.
    struct Level {
        const char* list;
        const char* idKey;
        const char* storedKey;
        const char* nameKey;
    };
    for (const Level& level : {Level{"province", "provinceid", "province_id", "province"},
                               Level{"city", "cityid", "city_id", "city"}, Level{"area", "areaid", "area_id", "area"}}) {
        if (!stored.isMember(level.storedKey)) continue;
        // A stored city_id of 12 finds the record whose "cityid" is 12 in the city list, and its
        // "city" becomes the address's "city". An id that is not found sets no name.
        if (const Json::Value* found = findById(regions[level.list], level.idKey, stored[level.storedKey].asInt64())) {
            stored[level.nameKey] = (*found)[level.nameKey];
        }
    }
    Json::Value body = ok();
    body["content"]["user"] = Call::shape("ptc::user_address_entity", stored);
    // The three lists go out whole, also when the account has no address yet.
    body["content"]["province"] = Call::shapeEach("ptc::province_entity", regions["province"]);
    body["content"]["city"] = Call::shapeEach("ptc::city_entity", regions["city"]);
    body["content"]["area"] = Call::shapeEach("ptc::area_entity", regions["area"]);
    return body;
}

Json::Value saveAddress(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& regions = call.data("userinfo")["regions"];
    const long long province = call.intParam("province_id", -1);
    const long long city = call.intParam("city_id", -1);
    const long long area = call.intParam("area_id", -1);
    const Json::Value* cityRecord = findById(regions["city"], "cityid", city);
    const Json::Value* areaRecord = findById(regions["area"], "areaid", area);
    // The null tests must stay in front, as || stops there before a missing record is
    // dereferenced. The rest demands one chain: province 1, city 12 with father 1 and area 123
    // with father 12 pass, while the same area sent with city 13 is refused.
    if (!findById(regions["province"], "provinceid", province) || !cityRecord || !areaRecord ||
        (*cityRecord)["father"].asInt64() != province || (*areaRecord)["father"].asInt64() != city) {
        return failure(2, "地区不存在");
    }
    if (call.param("name").empty() || call.param("detail").empty()) return failure(3, "请填写完整的收货信息");
    // Built afresh, so nothing of the former address survives a save. Only the region ids are
    // kept; address() looks the names up when it is asked.
    Json::Value stored(Json::objectValue);
    // The casts name the exact integer type: where Json::Int64 is long, a plain long long would
    // make the choice of Json::Value's constructor ambiguous.
    stored["account_id"] = static_cast<Json::Int64>(idOf(user));
    stored["name"] = call.param("name");
    stored["phone"] = call.param("phone");
    stored["province_id"] = static_cast<Json::Int64>(province);
    stored["city_id"] = static_cast<Json::Int64>(city);
    stored["area_id"] = static_cast<Json::Int64>(area);
    stored["detail"] = call.param("detail");
    stored["last_mod_time"] = static_cast<Json::Int64>(nowSeconds());
    call.data("userinfo")["addresses"][std::to_string(idOf(user))] = stored;
    return ok();
}

// is_default 1 goes back to the default background (no address); an upload
// is served back from the media server.
Json::Value background(Call& call) {
    Json::Value* account = call.account();
    if (!account) return loginExpired();
    Json::Value& user = (*account)["user"];
    std::string url;
    // With is_default 1 this block is skipped and url stays empty, which is how the default
    // background is stored.
    if (call.intParam("is_default", 0) != 1) {
        const webapitest::FormPart* picture = call.request().part("image_data");
        if (!picture || picture->data.empty()) return failure(2, "图片为空");
        // The path depends on the account alone: account 1001 gets /uploads/background-1001.png
        // for a first and for a later upload. The reply is labelled PNG whatever was sent.
        const std::string path = "/uploads/background-" + std::to_string(idOf(&user)) + ".png";
        testserver::HttpTestReply reply = testserver::HttpTestReply::text(200, picture->data);
        reply.headers = {{"Content-Type", "image/png"}};
        call.service().media().setReply(path, reply);
        url = call.service().mediaUrl() + path;
    }
    user["background_img"] = url;
    Json::Value body = ok();
    body["msg"] = "背景已更换";
    body["background_img"] = url;
    return body;
}

// The motto goes to the lower-case module (the other profile fields to
// "User", answered by the registration's handlers).
Json::Value motto(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    (*user)["motto"] = call.param("motto");
    return ok();
}

Json::Value headList(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    body["headimg_data"] = Call::shapeEach("ptc::headlist::headimg_entity", call.data("userinfo")["heads"]);
    return body;
}

Json::Value setHead(Call& call) {
    // An upload names its account in the form, a list choice in the query.
    Json::Value* account = call.account();
    if (!account) return loginExpired();
    Json::Value& user = (*account)["user"];
    std::string url;
    // Three sources are tried in a fixed order: an uploaded picture, a "headurl" used as it
    // stands, then an id from the list. An upload part that is present but empty is refused and
    // does not fall through to the other two.
    if (const webapitest::FormPart* picture = call.request().part("image_data")) {
        if (picture->data.empty()) return failure(2, "图片为空");
        const std::string path = "/uploads/head-" + std::to_string(idOf(&user)) + ".png";
        const std::string bytes = picture->data;
        testserver::HttpTestReply reply = testserver::HttpTestReply::text(200, bytes);
        reply.headers = {{"Content-Type", "image/png"}};
        call.service().media().setReply(path, reply);
        url = call.service().mediaUrl() + path;
    } else if (call.request().has("headurl")) {
        url = call.param("headurl");
    } else {
        const std::string id = call.param("avatar_id");
        // Nothing stops the loop at a match, so of two entries with the same id the later one
        // counts.
        for (const auto& head : call.data("userinfo")["heads"]) {
            if (head.get("id", "").asString() == id) url = head.get("pic_url", "").asString();
        }
        // Empty means that no entry has the id or that the entry has no picture address. Returning
        // here leaves the old avatar in place.
        if (url.empty()) return failure(2, "头像不存在");
    }
    user["avatar"] = url;
    Json::Value body = ok();
    body["headimg_url"] = url;
    return body;
}

// A skin as the client gets it: with the address of its sheet, which the
// media server cuts from the skin's painted picture.
Json::Value withSheet(Call& call, Json::Value skin) {
    // The skin is passed by value, so the ledger's record keeps its own fields. An empty address
    // means there is no sheet, and "plist_url" is then left as it was.
    const std::string sheet = ledger::skinSheetUrl(call, skin.get("skin_id", "default").asString());
    if (!sheet.empty()) skin["plist_url"] = sheet;
    return Call::shape("ptc::skin", skin);
}

Json::Value skinList(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value body = ok();
    // A user who has never changed skins has no "skin" record, and reading from null gives
    // "default", the same id checkoutSkin stores for going back.
    body["content"]["now_skin_id"] = (*user)["skin"].get("skin_id", "default").asString();
    body["content"]["skins"] = Json::Value(Json::arrayValue);
    for (const auto& skin : ledger::skinsOf(call, idOf(user))) body["content"]["skins"].append(withSheet(call, skin));
    return body;
}

Json::Value checkoutSkin(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const std::string id = call.param("skin_id");
    Json::Value worn(Json::objectValue);
    // The default skin needs no ownership and has no sheet, so its record is just the id.
    worn["skin_id"] = "default";
    if (id != "default") {
        bool found = false;
        // Only skins the ledger lists for this account can be worn. The record is kept complete
        // with its sheet address, because it is stored in the user record as well as sent back.
        for (const auto& skin : ledger::skinsOf(call, idOf(user))) {
            if (skin.get("skin_id", "").asString() == id) {
                worn = withSheet(call, skin);
                found = true;
            }
        }
        // Returns before the user record is written, so the skin worn so far stays on.
        if (!found) return failure(4, "未拥有该皮肤");
    }
    (*user)["skin"] = worn;
    Json::Value body = ok();
    body["content"] = worn;
    return body;
}

// A sheet of the painted skin picture: its background on the left, the two
// button pictures on the right.
testserver::HttpTestReply skinSheet(const testserver::HttpTestRequest&) {
    // A frame reads {{x,y},{width,height}}. The background takes x 0 to 128; the button starts at
    // x 136, leaving a gap of 8, and ends at x 248 and y 64. Both button names cut the same
    // rectangle, as do both background names, so the normal and the selected button look alike.
    // The zero offsets and the source sizes equal to the frames mean that nothing was trimmed.
    const char* sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>PerSkin_background.jpg</key><dict><key>frame</key><string>{{0,0},{128,72}}</string>"
        "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
        "<key>sourceSize</key><string>{128,72}</string></dict>"
        "<key>skin_homepage_background.jpg</key><dict><key>frame</key><string>{{0,0},{128,72}}</string>"
        "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
        "<key>sourceSize</key><string>{128,72}</string></dict>"
        "<key>skin_normal.png</key><dict><key>frame</key><string>{{136,8},{112,56}}</string>"
        "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
        "<key>sourceSize</key><string>{112,56}</string></dict>"
        "<key>skin_select.png</key><dict><key>frame</key><string>{{136,8},{112,56}}</string>"
        "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
        "<key>sourceSize</key><string>{112,56}</string></dict>"
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>skin.png</string></dict></dict></plist>\n";
    testserver::HttpTestReply reply = testserver::HttpTestReply::text(200, sheet);
    reply.headers = {{"Content-Type", "text/xml"}};
    return reply;
}

void installUserInfo(LocalService& service) {
    service.handle("Client", "modify_nick_name", nickname);
    service.handle("user", "set_account_info", motto);
    service.handle("User", "get_header_image", headList);
    service.handle("User", "set_headimage", setHead);
    service.handle("Skin", "get_user_skin_list", skinList);
    service.handle("Skin", "checkout_user_skin", checkoutSkin);
    service.handle("User", "get_user_action_info", nicknameQuota);
    service.handle("User", "get_title_by_account", titles);
    service.handle("User", "user_address_info", address);
    service.handle("User", "set_user_address", saveAddress);
    service.handle("User", "set_background_image", background);
    // Every skin's sheet, the shop's included: the same cut of its picture.
    service.withState([&service](Json::Value& state) {
        // A const view, so a missing key reads as null; the non-const operator would insert it
        // into the state. The ids are gathered once, at installation: a skin added to the state
        // later gets no handler from here.
        const Json::Value& data = state;
        std::vector<std::string> ids;
        for (const Json::Value& skin : data["userinfo"]["skins"]) ids.push_back(skin.get("skin_id", "").asString());
        const Json::Value& shop = data["catalogue"]["shop_goods"];
        // getMemberNames() must not be called on an array or a plain value, so anything but an
        // object gives an empty list of tabs.
        for (const std::string& tab : shop.isObject() ? shop.getMemberNames() : std::vector<std::string>()) {
            if (!shop[tab].isArray()) continue;
            for (const Json::Value& goods : shop[tab]) {
                const Json::Value& skinId = goods["goods_info"]["skin_id"];
                // Goods that are not skins have no integral "skin_id" and are left out. The number
                // becomes text to match the ids gathered above: 31 is served as /skins/31.plist.
                if (skinId.isIntegral()) ids.push_back(std::to_string(skinId.asInt64()));
            }
        }
        for (const std::string& id : ids) {
            // An id may be gathered twice, from the skins and from the shop; it then gets the same
            // function again. The default skin has no sheet, and an empty id would give the path
            // /skins/.plist.
            if (!id.empty() && id != "default") service.media().setHandler("/skins/" + id + ".plist", skinSheet);
        }
    });
}

} // namespace

// The handlers lie in the unnamed namespace and cannot be named from other files, so this
// registration is the way to reach them.
LOCAL_SERVICE_HANDLERS("userinfo", installUserInfo);

} // namespace localservice
