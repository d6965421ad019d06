#pragma once

#include <string>
#include <vector>

// Reads a key of an initialization file through the system, as the host program would.
// Yields "<missing>" for a key that is not there.
std::string ProfileValue(const std::string& file, const std::string& section, const std::string& key);

// Writes the register's section with the given slot exe values (slot 1 first) and other plugins' names.
std::string RegisterWithExes(const std::vector<std::string>& exes);

// One section as the profile functions give it: its name, its lines ("key=value", blanks and
// quotes trimmed as the system trims them) and, for each line, the value read for its key
// ("<shadowed>" for a key repeated in the section, which reads as its first line).
struct ProfileSection {
    std::string name;
    std::vector<std::string> lines;
    std::vector<std::string> values;

    bool operator==(const ProfileSection&) const = default;
};

// Everything of an initialization file that the profile functions show, in file order.
std::vector<ProfileSection> ReadProfile(const std::string& file);

// The key of a line of a section: what stands before the first '=', or the whole line.
std::string KeyOf(const std::string& line);

// Key and section names match with ASCII letter case aside.
std::string LowerCase(std::string text);
