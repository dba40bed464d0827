#include "game/scene/StateDump.h"

#include "engine/storage/Prefs.h"
#include "game/flow/SaveKeys.h"

namespace dh {

namespace {

Json PreferenceValues() {
    Json prefs = Json::object();
    for (std::string_view key : {PREF_MONEY, PREF_LEVEL, PREF_PREVIOUS_LEVEL, PREF_BOAT, PREF_UPGRADE,
                                 PREF_SHOW_MINER_BUTTON, PREF_TUT_STEP})
        prefs[std::string(key)] = Prefs::HasKey(key) ? Json(Prefs::GetInt(key)) : Json(nullptr);
    return prefs;
}

} // namespace

Json DumpState() {
    Json state = Json::object();
    state["prefs"] = PreferenceValues();
    return state;
}

} // namespace dh
