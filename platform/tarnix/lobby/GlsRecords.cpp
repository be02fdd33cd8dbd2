/*
 * Gives three of the lobby records their stream output by handing each to record::print, which
 * keeps the JSON templates out of GlsRecords.h and its includers.
 */
#include "tarnix/lobby/GlsRecords.h"

#include "tarnix/lobby/RecordJson.h"

namespace Tarnix {

std::ostream& operator<<(std::ostream& out, const GlsConnectGSInfo& record) {
    record::print(out, record);
    return out;
}

std::ostream& operator<<(std::ostream& out, const GlsObserveGameResult& record) {
    record::print(out, record);
    return out;
}

std::ostream& operator<<(std::ostream& out, const GlsObserveGameResult::ObserveGsInfo& record) {
    record::print(out, record);
    return out;
}

}  // namespace Tarnix
