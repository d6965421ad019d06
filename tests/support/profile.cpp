#include "support/profile.h"

#include "facts.h"

#include <windows.h>

#include <set>
#include <stdexcept>
#include <vector>

std::string ProfileValue(const std::string& file, const std::string& section, const std::string& key)
{
    std::vector<char> buffer(70000);
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "<missing>", buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), file.c_str());
    return std::string(buffer.data(), length);
}

std::string RegisterWithExes(const std::vector<std::string>& exes)
{
    std::string text = std::string("[") + kRegisterSection + "]\r\n";
    int slot = 0;
    for (const std::string& exe : exes) {
        const std::string n = std::to_string(++slot);
        text += "plugin" + n + "_name=Other " + n + "\r\nplugin" + n + "_exe=" + exe + "\r\nplugin" + n +
                "_type=import\r\n";
    }
    return text;
}

namespace {

// A list of zero-ended strings, as the section functions return it.
std::vector<std::string> Split(const std::vector<char>& buffer, DWORD length)
{
    std::vector<std::string> parts;
    for (DWORD at = 0; at < length && buffer[at] != '\0';) {
        parts.emplace_back(&buffer[at]);
        at += static_cast<DWORD>(parts.back().size()) + 1;
    }
    return parts;
}

// Calls a function that fills a list of zero-ended strings, with a buffer that surely fits.
template <typename Fill>
std::vector<std::string> ReadList(const std::string& file, Fill fill)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const DWORD fileSize = GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0;
    std::vector<char> buffer(2 * static_cast<std::size_t>(fileSize) + 65536);
    const DWORD length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
    // The functions report a full buffer as its size less two.
    if (length >= buffer.size() - 2) throw std::runtime_error("profile list cut short in " + file);
    return Split(buffer, length);
}

} // namespace

std::string LowerCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string KeyOf(const std::string& line)
{
    return line.substr(0, line.find('='));
}

std::vector<ProfileSection> ReadProfile(const std::string& file)
{
    std::vector<ProfileSection> sections;
    const auto names = ReadList(file, [&](char* buffer, DWORD size) {
        return GetPrivateProfileSectionNamesA(buffer, size, file.c_str());
    });
    for (const std::string& name : names) {
        ProfileSection section{name, ReadList(file, [&](char* buffer, DWORD size) {
            return GetPrivateProfileSectionA(name.c_str(), buffer, size, file.c_str());
        }), {}};
        std::set<std::string> seen;
        for (const std::string& line : section.lines) {
            // A repeated key reads as its first line: it has no value of its own to compare.
            const bool first = seen.insert(LowerCase(KeyOf(line))).second;
            section.values.push_back(first ? ProfileValue(file, name, KeyOf(line)) : "<shadowed>");
        }
        sections.push_back(std::move(section));
    }
    return sections;
}
