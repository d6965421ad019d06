#pragma once

#include <string>

namespace platform {

// Lower-cases the ASCII letters A to Z only, byte by byte, whatever the locale: file, section and
// key names match without regard to these letters' case, and no other byte may change.
inline std::string LowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return text;
}

} // namespace platform
