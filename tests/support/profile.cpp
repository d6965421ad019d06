#include "support/profile.h"

#include <windows.h>

#include <vector>

std::string ProfileValue(const std::string& file, const std::string& section, const std::string& key)
{
    std::vector<char> buffer(70000);
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "<missing>", buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), file.c_str());
    return std::string(buffer.data(), length);
}

std::string RegisterWithExes(const std::initializer_list<std::string>& exes)
{
    std::string text = "[plugins]\r\n";
    int slot = 0;
    for (const std::string& exe : exes) {
        const std::string n = std::to_string(++slot);
        text += "plugin" + n + "_name=Other " + n + "\r\nplugin" + n + "_exe=" + exe + "\r\nplugin" + n +
                "_type=import\r\n";
    }
    return text;
}
