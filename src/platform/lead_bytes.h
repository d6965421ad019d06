#pragma once

#include <bitset>

namespace platform {

// Which byte values start a double-byte character in an ANSI code page. In a single-byte code
// page none does.
class LeadBytes {
public:
    // The system's ANSI code page, read once on first use (the program asks for it at start-up).
    static const LeadBytes& System();

    // Any installed code page; an unknown one has no lead bytes.
    static LeadBytes ForCodePage(unsigned codePage);

    bool IsLeadByte(unsigned char value) const noexcept { return lead_[value]; }

private:
    std::bitset<256> lead_;
};

} // namespace platform
