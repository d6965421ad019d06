#pragma once

#include <optional>
#include <string>
#include <vector>

// Plugin registers as people and other programs leave them: other sections, comments, blank
// lines, odd spacing and letter case, quoted values, slots beyond 1000, values longer than the
// program's 1023-character buffer, a UTF-8 BOM, LF-only lines. The same seed gives the same
// register, so a failing case can be made again.
struct GeneratedRegister {
    std::string bytes;
    // The slot an install of the target must take, worked out from what was written (not read
    // back through the system); nothing when every slot 1 to 1000 names another plugin.
    std::optional<int> expectedSlot;
    // Lines the profile functions never return (comments, keys above the first section), which
    // must still be in the file after the install.
    std::vector<std::string> hiddenLines;
};

GeneratedRegister GenerateRegister(unsigned seed, const std::string& targetPath);

// A register of random odd lines, as broken saves, editors of other systems and other programs
// leave them: stray DOS end-of-file marks, vertical tabs, form feeds and zero bytes, lone CRs and
// LFs, lines without '=' or without a key, half section headers, comments of both kinds, code page
// 1252 bytes; in ANSI, UTF-8 with a BOM or UTF-16 (little- or big-endian) with a BOM. Slots of
// other plugins among them. The same seed gives the same bytes.
std::string GenerateOddRegister(unsigned seed);
