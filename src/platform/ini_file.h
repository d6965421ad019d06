#pragma once

#include <string>
#include <vector>

// An initialization file, reached only through the system's private-profile functions. It holds
// its path and nothing else, so every read and every write is one call of the system.
class TIniFile {
public:
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

    // Yields the key's value (at most 1023 characters), or defaultValue when the file, the
    // section or the key is missing.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;

    // Sets one key, creating the file and the section when needed; false when the system reports
    // a failed write.
    [[nodiscard]] bool WriteString(const std::string& section, const std::string& key, const std::string& value);

    // The names of all sections, in file order.
    std::vector<std::string> ReadSections() const;
    // The lines of a section ("key=value") as the system reads them, in file order.
    std::vector<std::string> ReadSectionValues(const std::string& section) const;

private:
    std::string fileName_;
};
