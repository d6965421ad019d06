#pragma once

#include <string>

// Whether two files grant the same people the same access (their DACLs, as the system shows
// them), so that one put in the other's place lets nobody do more or less with it.
bool SameAccessRules(const std::string& path, const std::string& otherPath);
