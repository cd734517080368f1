/*
 * Keeps one table of autoplay modes by name, which RegisterMode fills and FindMode and ModeNames
 * read.
 */
#include "frontend/headless/bot/ModeBot.h"

#include <algorithm>
#include <map>

namespace frontend::bot {
namespace {
// Function-local, so registrations from other files' static initialisers find it built.
std::map<std::string, ModeEntry>& Modes() {
    static std::map<std::string, ModeEntry> modes;
    return modes;
}
}  // namespace

bool RegisterMode(const std::string& name, ModeEntry entry) {
    // emplace leaves an existing entry alone, so the first registration wins.
    return Modes().emplace(name, std::move(entry)).second;
}

const ModeEntry* FindMode(const std::string& name) {
    const auto it = Modes().find(name);
    // Map nodes do not move, so the pointer survives later registrations.
    return it == Modes().end() ? nullptr : &it->second;
}

std::vector<std::string> ModeNames() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Modes()) names.push_back(name);
    return names;
}

}  // namespace frontend::bot
