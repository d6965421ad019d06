#pragma once

#include <string>

// Reads a key of an initialization file through the system, as the host program would.
// Yields "<missing>" for a key that is not there.
std::string ProfileValue(const std::string& file, const std::string& section, const std::string& key);

// Writes "[plugins]" with the given slot exe values (slot 1 first) and other plugins' names.
std::string RegisterWithExes(const std::initializer_list<std::string>& exes);
