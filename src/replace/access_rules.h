#pragma once

#include <string>

namespace replace {

// Who may do what with a file (its DACL), as far as a file put in another's place must keep it.

// Whether the two files grant the same people the same access.
bool SameAccessRules(const std::string& path, const std::string& otherPath);

// Gives the new file the DACL of the file it is to replace, where the two differ only in the
// owner each names (who made each file: an elevated setup's new file is owned by the
// administrators, a register the host made by the user, and an inherited CREATOR OWNER entry
// names each one's owner). True when their rules are then the same; a file whose rules differ
// otherwise is left as it is.
bool TakeAccessRulesOf(const std::string& newPath, const std::string& replacedPath);

// Whether two security descriptors in the system's text form (owner and DACL) grant the same
// access once each one's owner is read as "the owner".
bool SameButForTheirOwners(const std::string& text, const std::string& otherText);

} // namespace replace
