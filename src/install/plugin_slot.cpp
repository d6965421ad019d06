#include "plugin_slot.h"

#include "platform/ascii_case.h"
#include "platform/errors.h"
#include "platform/file_snapshot.h"
#include "platform/ini_file.h"
#include "user_texts.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

constexpr char kSection[] = "plugins";
constexpr int kSlotCount = 1000;
constexpr std::array<const char*, 3> kSlotKeySuffixes = {"_name", "_exe", "_type"};

std::string SlotKey(int slot, const char* suffix)
{
    return "plugin" + std::to_string(slot) + suffix;
}

std::array<std::string, 3> SlotValues(const std::string& pluginTargetPath)
{
    return {"Sarnovel export", pluginTargetPath, "export"};
}

// The first slot that is free or already names this plugin.
std::optional<int> FindSlot(const TIniFile& pluginRegister, const std::string& pluginTargetPath)
{
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const std::string exe = pluginRegister.ReadString(kSection, SlotKey(slot, "_exe"), "");
        if (exe.empty() || exe == pluginTargetPath) return slot;
    }
    return std::nullopt;
}

// The lines of a section that the slot's writes leave alone: all but the slot's own keys, which
// match without regard to letter case.
std::vector<std::string> LinesKept(const std::vector<std::string>& lines, const std::string& section, int slot)
{
    std::vector<std::string> kept;
    std::vector<std::string> slotKeys;
    if (LowerAscii(section) == kSection)
        for (const char* suffix : kSlotKeySuffixes) slotKeys.push_back(SlotKey(slot, suffix));
    for (const std::string& line : lines) {
        const std::string key = LowerAscii(line.substr(0, line.find('=')));
        if (std::find(slotKeys.begin(), slotKeys.end(), key) == slotKeys.end()) kept.push_back(line);
    }
    return kept;
}

// The profile functions end every line they write with a line end, in the file's own encoding: a
// copy cut short ends elsewhere, unless it was cut exactly after a line.
bool EndsWithLineEnd(const std::string& bytes)
{
    const auto endsWith = [&](const std::string& end) {
        return bytes.size() >= end.size() && bytes.compare(bytes.size() - end.size(), end.size(), end) == 0;
    };
    if (bytes.compare(0, 2, "\xFF\xFE") == 0) return endsWith(std::string("\r\0\n\0", 4));
    if (bytes.compare(0, 2, "\xFE\xFF") == 0) return endsWith(std::string("\0\r\0\n", 4));
    return endsWith("\r\n");
}

// The text's lines from its end, each without blanks at its start, skipping blank lines, as long as
// keepGoing(line) says. Zero bytes are dropped, so UTF-16 text of ASCII characters reads as that
// text. Stops early: only the end of a large register is read.
template <typename KeepGoing>
void ReadLinesFromTheEnd(const std::string& bytes, KeepGoing keepGoing)
{
    std::size_t end = bytes.size();
    while (end > 0) {
        const std::size_t breakAt = bytes.find_last_of("\r\n", end - 1);
        const std::size_t start = breakAt == std::string::npos ? 0 : breakAt + 1;
        std::string line;
        for (std::size_t i = start; i < end; ++i)
            if (bytes[i] != '\0') line += bytes[i];
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && !keepGoing(line.substr(first))) return;
        end = breakAt == std::string::npos ? 0 : breakAt;
    }
}

std::string LastLine(const std::string& bytes)
{
    std::string last;
    ReadLinesFromTheEnd(bytes, [&](const std::string& line) {
        last = line;
        return false;
    });
    return last;
}

// How many comment lines (';' first) end the text. The profile functions keep them but never show
// them, so only the file's own lines tell whether a cut took them.
int TrailingComments(const std::string& bytes)
{
    int count = 0;
    ReadLinesFromTheEnd(bytes, [&](const std::string& line) { return line.front() == ';' && ++count > 0; });
    return count;
}

} // namespace

PluginSlotChange::PluginSlotChange(std::string registerPath, std::string pluginTargetPath)
    : registerPath_(std::move(registerPath)), pluginTargetPath_(std::move(pluginTargetPath))
{
}

void PluginSlotChange::Make(const std::string& workPath)
{
    TIniFile pluginRegister(workPath);
    const std::optional<int> slot = FindSlot(pluginRegister, pluginTargetPath_);
    // Reporting success here would tell the user the plugin is installed when the host will
    // never list it.
    if (!slot) throw Exception(NoFreeSlotMessage(registerPath_));
    slot_ = *slot;
    const auto values = SlotValues(pluginTargetPath_);
    try {
        for (std::size_t i = 0; i < values.size(); ++i)
            pluginRegister.WriteString(kSection, SlotKey(slot_, kSlotKeySuffixes[i]), values[i]);
    } catch (const Exception&) {
        throw Exception(UnableToWriteMessage(registerPath_));
    }
}

bool PluginSlotChange::IsSlotLine(const std::string& line) const
{
    const std::string key = LowerAscii(line.substr(0, line.find_first_of(" \t=")));
    for (const char* suffix : kSlotKeySuffixes)
        if (key == SlotKey(slot_, suffix)) return true;
    return false;
}

void PluginSlotChange::NoteOriginal(const std::string& copy)
{
    const TIniFile copyFile(copy);
    sectionsBefore_ = copyFile.ReadSections();
    lastSectionBefore_ = sectionsBefore_.empty() ? std::vector<std::string>()
                                                 : copyFile.ReadSectionValues(sectionsBefore_.back());
}

bool PluginSlotChange::Complete(const std::string& originalBytes, const std::string& copy) const
{
    const std::optional<FileSnapshot> copied = FileSnapshot::Take(copy);
    if (!copied || !EndsWithLineEnd(copied->bytes)) return false;
    // Where the slot's keys do not end the file, the original's last lines do, comments too.
    if (!IsSlotLine(LastLine(copied->bytes)) && TrailingComments(copied->bytes) != TrailingComments(originalBytes))
        return false;
    const TIniFile copyFile(copy);
    std::vector<std::string> copySections = copyFile.ReadSections();
    // The first write adds the section when it was missing.
    if (copySections.size() == sectionsBefore_.size() + 1 && LowerAscii(copySections.back()) == kSection)
        copySections.pop_back();
    if (copySections != sectionsBefore_) return false;
    // A copy cut short loses its end: the last section, or lines of it.
    if (!sectionsBefore_.empty()) {
        const std::string& last = sectionsBefore_.back();
        if (LinesKept(copyFile.ReadSectionValues(last), last, slot_) != LinesKept(lastSectionBefore_, last, slot_))
            return false;
    }
    const auto values = SlotValues(pluginTargetPath_);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (copyFile.ReadString(kSection, SlotKey(slot_, kSlotKeySuffixes[i]), "") != values[i]) return false;
    return true;
}
