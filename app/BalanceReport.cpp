/*
 * Turns the levels of an autoplay into a tab-separated table. WriteBalanceReport first has
 * WhatIsNew work out what each level showed for the first time, then writes one row per level with
 * that level's list joined into the last cell. The two are matched by index, so WhatIsNew must
 * give every level a list, even an empty one. The table is built whole in memory and written in
 * one go.
 */
#include "app/BalanceReport.h"

#include "app/TextFile.h"
#include "engine/log/Log.h"

#include <map>
#include <set>

namespace dh {

std::vector<std::vector<std::string>> WhatIsNew(const AutoplayReport& report) {
    std::vector<std::vector<std::string>> news;
    std::set<std::string> kinds;
    std::map<std::string, int> tops;
    std::set<std::string> resources;
    std::set<std::string> enemies;
    int boat = -1;
    for (const AutoplayLevel& level : report.levels) {
        std::vector<std::string>& now = news.emplace_back();
        for (const auto& [kind, count] : level.bought)
            if (count > 0 && kinds.insert(kind).second)
                now.push_back("kind " + kind);
        // A kind's first top level is only remembered; later ones count when they beat it. Stored
        // levels start at 0 and are shown plus one: a top of 0 and then 2 gives nothing at first
        // and then "level 3".
        for (const auto& [kind, top] : level.topLevels) {
            auto seen = tops.find(kind);
            if (seen != tops.end() && top > seen->second)
                now.push_back("kind " + kind + " level " + std::to_string(top + 1));
            if (seen == tops.end() || top > seen->second)
                tops[kind] = top;
        }
        // The start value of -1 lets boat 0 count as new. A return to a lower boat adds nothing.
        if (level.boat > boat) {
            boat = level.boat;
            now.push_back("boat " + std::to_string(boat));
        }
        for (const std::string& name : level.resources)
            if (resources.insert(name).second)
                now.push_back(name);
        for (const std::string& name : level.enemies)
            if (enemies.insert(name).second)
                now.push_back(name);
    }
    return news;
}

bool WriteBalanceReport(const AutoplayReport& report, const std::filesystem::path& file) {
    std::string out =
        "level\tisland\truns\tlosses\tstart balance\tdearest purchase\tend balance\tboat\tnew\n";
    const std::vector<std::vector<std::string>> news = WhatIsNew(report);
    for (size_t i = 0; i < report.levels.size(); ++i) {
        const AutoplayLevel& level = report.levels[i];
        std::string what;
        for (const std::string& item : news[i])
            what += (what.empty() ? "" : ", ") + item;
        for (const std::string& cell : {std::to_string(level.level), level.island, std::to_string(level.runs),
                                        std::to_string(level.losses), std::to_string(level.startBalance),
                                        std::to_string(level.dearestPurchase), std::to_string(level.balance),
                                        std::to_string(level.boat)})
            out += cell + '\t';
        out += what + '\n';
    }
    if (!WriteTextFile(file, out)) {
        LogTagged("autoplay", "the report " + file.string() + " could not be written");
        return false;
    }
    return true;
}

} // namespace dh
