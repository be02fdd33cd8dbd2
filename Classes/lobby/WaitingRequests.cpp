/*
 * Sends two web requests through requestWithWaiting and sorts their answers by two codes: `code`
 * for the transfer and `ret` for the server's verdict. They differ in what a refusal does: the
 * game record is still passed on, the last save is not.
 */
#include "lobby/WaitingRequests.h"

#include "api/social/RequestWithWaiting.h"
#include "core/Global.h"
#include "core/RequestIdentity.h"
#include "ui/ToastManager.h"

void requestGameInfoWithPoint(int gameId, cocos2d::Node* parent,
                              std::function<void(ptc::get_gameinfo::response*)> callback, cocos2d::Ref* owner,
                              int errorMode) {
    if (gameId <= 0) return;
    ptc::get_gameinfo::request request;
    fillRequestIdentity(request, "GameList", "game_info_with_point");
    request.set_gameid(std::to_string(gameId));
    requestWithWaiting(
        request,
        [callback](int code, const std::string&, ptc::get_gameinfo::response* response) {
            if (code != 0 || !response) return;
            // A refused answer arrives here too, so the callback has to test ret() itself before
            // it relies on the record.
            if (callback) callback(response);
            if (response->ret() != 0) ToastManager::showText(response->msg());
        },
        errorMode, parent, owner);
}

void requestLastSave(int gameId, int serialId, std::function<void(ptc::get_last_save::serial)> onLastSave) {
    ptc::get_last_save::request request;
    fillRequestIdentity(request, "GameSave", "last_save");
    request.set_gameid(gameId);
    request.set_ver(Global::getVersionCode());
    // The server reads a missing key as "any serial"; -1 would name none.
    if (serialId > 0) request.set_serial_id(serialId);
    requestWithWaiting(
        request,
        [onLastSave](int code, const std::string&, ptc::get_last_save::response* response) {
            if (code != 0 || !response) return;
            if (response->ret() != 0) {
                ToastManager::showText(response->msg());
                // Ends here so that the callback never takes a refused answer for a save.
                return;
            }
            // No owner is passed with this request, so the callback may only use objects that
            // outlive it.
            if (onLastSave) onLastSave(response->serial());
        },
        kRequestErrorRetry, nullptr);
}
