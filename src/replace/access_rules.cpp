#include "access_rules.h"

#include <windows.h>

#include <sddl.h>

#include <vector>

namespace replace {

namespace {

constexpr SECURITY_INFORMATION kOwnerAndRules = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

std::vector<char> Descriptor(const std::string& path, SECURITY_INFORMATION what)
{
    DWORD needed = 0;
    GetFileSecurityA(path.c_str(), what, nullptr, 0, &needed);
    std::vector<char> descriptor(needed);
    if (needed == 0 || !GetFileSecurityA(path.c_str(), what, descriptor.data(), needed, &needed)) descriptor.clear();
    return descriptor;
}

// The descriptor in the system's own text form; empty when it cannot be read.
std::string AsText(const std::string& path, SECURITY_INFORMATION what)
{
    std::vector<char> descriptor = Descriptor(path, what);
    char* text = nullptr;
    if (descriptor.empty() || !ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor.data(), SDDL_REVISION_1,
                                                                                     what, &text, nullptr))
        return std::string();
    std::string result(text);
    LocalFree(text);
    return result;
}

// "O:<owner>D:<rules>" with each entry that names the owner naming "the owner" instead.
std::string RulesWithTheOwnerUnnamed(const std::string& text)
{
    const std::size_t rulesAt = text.find("D:");
    if (text.rfind("O:", 0) != 0 || rulesAt == std::string::npos) return std::string();
    const std::string owner = ";" + text.substr(2, rulesAt - 2) + ")";
    std::string rules = text.substr(rulesAt);
    for (std::size_t at = rules.find(owner); at != std::string::npos; at = rules.find(owner, at + 1))
        rules.replace(at, owner.size(), ";OW)");
    return rules;
}

} // namespace

bool SameAccessRules(const std::string& path, const std::string& otherPath)
{
    const std::string rules = AsText(path, DACL_SECURITY_INFORMATION);
    return !rules.empty() && rules == AsText(otherPath, DACL_SECURITY_INFORMATION);
}

bool SameButForTheirOwners(const std::string& text, const std::string& otherText)
{
    const std::string rules = RulesWithTheOwnerUnnamed(text);
    return !rules.empty() && rules == RulesWithTheOwnerUnnamed(otherText);
}

bool TakeAccessRulesOf(const std::string& newPath, const std::string& replacedPath)
{
    if (SameAccessRules(newPath, replacedPath)) return true;
    if (!SameButForTheirOwners(AsText(newPath, kOwnerAndRules), AsText(replacedPath, kOwnerAndRules))) return false;
    std::vector<char> rules = Descriptor(replacedPath, DACL_SECURITY_INFORMATION);
    return !rules.empty() && SetFileSecurityA(newPath.c_str(), DACL_SECURITY_INFORMATION, rules.data()) &&
           SameAccessRules(newPath, replacedPath);
}

} // namespace replace
