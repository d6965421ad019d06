#pragma once

#include "platform/lead_bytes.h"

#include <string>

namespace install {

// Splitting a path into its folder part and its name part. Only '\' and ':' separate; '/' is an
// ordinary character. A separator byte that is the second byte of a double-byte character is no
// separator. The folder part keeps its final separator, so a name can be appended to it directly.

std::string FolderPart(const std::string& path, const platform::LeadBytes& leadBytes = platform::LeadBytes::System());
std::string NamePart(const std::string& path, const platform::LeadBytes& leadBytes = platform::LeadBytes::System());

} // namespace install
