#include "lead_bytes.h"

#include <windows.h>

namespace platform {

const LeadBytes& LeadBytes::System()
{
    static const LeadBytes system =
        GetSystemMetrics(SM_DBCSENABLED) ? ForCodePage(CP_ACP) : LeadBytes{};
    return system;
}

LeadBytes LeadBytes::ForCodePage(unsigned codePage)
{
    LeadBytes table;
    CPINFO info{};
    if (!GetCPInfo(codePage, &info)) return table;
    // LeadByte holds pairs of inclusive ranges, ended by a pair of zeros.
    for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
        for (unsigned b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) table.lead_[b] = true;
    }
    return table;
}

} // namespace platform
