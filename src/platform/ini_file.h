#pragma once

#include <string>

// An initialization file, reached only through the system's private-profile functions. It holds
// its path and nothing else, so every read and every write is one call of the system.
class TIniFile {
public:
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

    const std::string& FileName() const noexcept { return fileName_; }

    // Yields the key's value (at most 1023 characters), or defaultValue when the file, the
    // section or the key is missing.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;

    // Sets one key, creating the file and the section when needed. Raises Exception
    // "Unable to write to <file>" when the system reports a failed write.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

private:
    std::string fileName_;
};
