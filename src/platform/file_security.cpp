#include "file_security.h"

#include <windows.h>

#include <sddl.h>

#include <vector>

namespace {

// The DACL in the system's own text form; empty when it cannot be read.
std::string AccessRules(const std::string& path)
{
    DWORD needed = 0;
    GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
    std::vector<char> descriptor(needed);
    char* text = nullptr;
    if (needed == 0 ||
        !GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), needed, &needed) ||
        !ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor.data(), SDDL_REVISION_1,
                                                              DACL_SECURITY_INFORMATION, &text, nullptr))
        return std::string();
    std::string rules(text);
    LocalFree(text);
    return rules;
}

} // namespace

bool SameAccessRules(const std::string& path, const std::string& otherPath)
{
    const std::string rules = AccessRules(path);
    return !rules.empty() && rules == AccessRules(otherPath);
}
