#include "file_security.h"

#include <windows.h>

#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr SECURITY_INFORMATION kOwnerAndAccess = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

std::optional<std::vector<char>> SecurityOf(const std::string& path)
{
    DWORD needed = 0;
    GetFileSecurityA(path.c_str(), kOwnerAndAccess, nullptr, 0, &needed);
    if (needed == 0) return std::nullopt;
    std::vector<char> descriptor(needed);
    if (!GetFileSecurityA(path.c_str(), kOwnerAndAccess, descriptor.data(), needed, &needed)) return std::nullopt;
    return descriptor;
}

bool SameOwner(PSECURITY_DESCRIPTOR a, PSECURITY_DESCRIPTOR b)
{
    PSID ownerA = nullptr;
    PSID ownerB = nullptr;
    BOOL defaulted = FALSE;
    if (!GetSecurityDescriptorOwner(a, &ownerA, &defaulted) || !GetSecurityDescriptorOwner(b, &ownerB, &defaulted))
        return false;
    if (!ownerA || !ownerB) return ownerA == ownerB;
    return EqualSid(ownerA, ownerB);
}

bool SameAccess(PSECURITY_DESCRIPTOR a, PSECURITY_DESCRIPTOR b)
{
    BOOL presentA = FALSE;
    BOOL presentB = FALSE;
    PACL aclA = nullptr;
    PACL aclB = nullptr;
    BOOL defaulted = FALSE;
    if (!GetSecurityDescriptorDacl(a, &presentA, &aclA, &defaulted) ||
        !GetSecurityDescriptorDacl(b, &presentB, &aclB, &defaulted))
        return false;
    if (!presentA || !presentB || !aclA || !aclB) return presentA == presentB && aclA == aclB;
    if (aclA->AceCount != aclB->AceCount) return false;
    // Entry by entry: an ACL may carry unused room at its end.
    for (DWORD i = 0; i < aclA->AceCount; ++i) {
        void* aceA = nullptr;
        void* aceB = nullptr;
        if (!GetAce(aclA, i, &aceA) || !GetAce(aclB, i, &aceB)) return false;
        const WORD size = static_cast<ACE_HEADER*>(aceA)->AceSize;
        if (size != static_cast<ACE_HEADER*>(aceB)->AceSize || std::memcmp(aceA, aceB, size) != 0) return false;
    }
    return true;
}

} // namespace

bool SameOwnerAndAccess(const std::string& path, const std::string& otherPath)
{
    auto descriptor = SecurityOf(path);
    auto other = SecurityOf(otherPath);
    return descriptor && other && SameOwner(descriptor->data(), other->data()) &&
           SameAccess(descriptor->data(), other->data());
}
