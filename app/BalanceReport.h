#pragma once

#include "app/AutoplayRun.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dh {

// What each level of an autoplay showed the player for the first time in that autoplay:
// a unit kind bought ("kind 2"), a higher level of a kind sent ashore ("kind 1 level 4"),
// a boat ("boat 3"), a resource ("RockGiant") or an enemy kind ("Raider"). One list per
// level, in the report's order.
std::vector<std::vector<std::string>> WhatIsNew(const AutoplayReport& report);

// The autoplay's levels as a tab-separated table with a header line: level, island, runs,
// losses, balance at the start, the dearest purchase then, balance at the end, boat and
// what was new. False, logged, when the file cannot be written.
bool WriteBalanceReport(const AutoplayReport& report, const std::filesystem::path& file);

} // namespace dh
