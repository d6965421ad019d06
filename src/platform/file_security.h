#pragma once

#include <string>

// Whether two files have the same owner and the same access rules (DACL), as the system reports
// them: a file put in the other's place then lets the same people do the same things.
bool SameOwnerAndAccess(const std::string& path, const std::string& otherPath);
