#include "path_parts.h"

namespace install {

namespace {

// Where the name part starts: just after the last real separator, or 0 when there is none.
// Second bytes can only be told apart from the start of the text.
std::size_t NameStart(const std::string& path, const platform::LeadBytes& leadBytes)
{
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(path[i]);
        if (leadBytes.IsLeadByte(byte)) {
            ++i;
        } else if (byte == '\\' || byte == ':') {
            nameStart = i + 1;
        }
    }
    return nameStart;
}

} // namespace

std::string FolderPart(const std::string& path, const platform::LeadBytes& leadBytes)
{
    return path.substr(0, NameStart(path, leadBytes));
}

std::string NamePart(const std::string& path, const platform::LeadBytes& leadBytes)
{
    return path.substr(NameStart(path, leadBytes));
}

} // namespace install
