// The devices an account was used on: the list (twelve unless the state's
// "devices"."list" says otherwise, the requesting device among them with
// its number from the sign-in and the alias its device information gives
// it), unbinding one and renaming one; the device information names a
// device by the alias the list holds for it, so a rename shows there too.
// Knobs: "unbind_ret" and "rename_ret" refuse with that ret.
#include "LocalService.h"
#include "ServiceRegistry.h"

#include <string>

namespace localservice {

namespace {

// The requesting device's number (the first for a device the account has
// not used).
int ownNumber(Call& call, Json::Value& account) {
    const int number = deviceNumber(account, call.param("deviceid"));
    return number > 0 ? number : 1;
}

// Twelve devices, the requesting one among them under the alias its device
// information gives it; used an hour apart, out of order, every third
// without an alias.
Json::Value madeUpList(int own) {
    static const char* const kTypes[] = {"Windows PC", "Android TV", "iPad", "Zerva Box"};
    Json::Value list(Json::arrayValue);
    const long long now = nowSeconds();
    for (int i = 0; i < 12; ++i) {
        Json::Value device;
        const int id = i == 4 ? own : 100 + i;
        device["id"] = id;
        device["name"] = id == own ? kUnnamedDeviceAlias : i % 3 == 2 ? "" : "设备" + std::to_string(i + 1);
        device["client_ver"] = 30100;
        device["client_type"] = kTypes[i % 4];
        device["last_login_time"] = static_cast<Json::Int64>(now - ((i * 7) % 12) * 3600);
        list.append(device);
    }
    return list;
}

Json::Value& deviceList(Call& call, Json::Value& account) {
    Json::Value& data = call.data("devices");
    if (!data["list"].isArray()) data["list"] = madeUpList(ownNumber(call, account));
    return data["list"];
}

Json::Value list(Call& call) {
    Json::Value* account = call.account();
    if (!account) return loginExpired();
    Json::Value body = ok();
    body["devices"] = deviceList(call, *account);
    return body;
}

// Takes the device out of the list; true when it was there.
bool removeDevice(Json::Value& devices, long long id) {
    Json::Value kept(Json::arrayValue);
    bool found = false;
    for (const Json::Value& device : devices) {
        if (device["id"].asInt64() == id) {
            found = true;
        } else {
            kept.append(device);
        }
    }
    devices = kept;
    return found;
}

Json::Value unbind(Call& call) {
    Json::Value* account = call.account();
    if (!account) return loginExpired();
    const int refused = call.data("devices").get("unbind_ret", 0).asInt();
    if (refused != 0) return failure(refused, "暂时无法解绑");
    if (!removeDevice(deviceList(call, *account), call.intParam("unbinddeviceid", -1))) {
        return failure(3, "没有这台设备");
    }
    return ok();
}

Json::Value rename(Call& call) {
    Json::Value* account = call.account();
    if (!account) return loginExpired();
    const int refused = call.data("devices").get("rename_ret", 0).asInt();
    if (refused != 0) return failure(refused, "别名不可用");
    Json::Value* device = findById(deviceList(call, *account), "id", call.intParam("targetdeviceid", -1));
    if (!device) return failure(3, "没有这台设备");
    (*device)["name"] = call.param("newname");
    return ok();
}

void installDevices(LocalService& service) {
    service.handle("Client", "device_list", list);
    service.handle("Client", "device_unbind", unbind);
    service.handle("Client", "device_rename", rename);
}

}  // namespace

std::string deviceAlias(Call& call, Json::Value& account, const std::string& device) {
    const int number = deviceNumber(account, device);
    if (number <= 0) return kUnnamedDeviceAlias;
    const Json::Value* listed = findById(deviceList(call, account), "id", number);
    return listed ? listed->get("name", "").asString() : kUnnamedDeviceAlias;
}

LOCAL_SERVICE_HANDLERS("devices", installDevices);

}  // namespace localservice
