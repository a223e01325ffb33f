/*
 * Forwards text reads to the resource layer, adding nothing itself.
 */
#include "config/game_tools.h"

std::optional<std::string> GameTools::readTxt(const std::string& path) { return eng::Resources::LoadText(path); }
