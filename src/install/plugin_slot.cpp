#include "plugin_slot.h"

#include "platform/ascii_case.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "user_texts.h"

#include <windows.h>

#include <algorithm>
#include <array>

namespace {

constexpr int kSlotCount = 1000;
constexpr std::array<const char*, 3> kSlotKeySuffixes = {"_name", "_exe", "_type"};
// Each profile write rewrites the whole copy, and may grow it (line ends, the slot's keys): the disk
// keeps room for it once more and the keys, or it could be cut short where no profile read shows.
constexpr ULONGLONG kRoomForTheKeys = 4 * 1024;

std::string SlotKey(int slot, const char* suffix)
{
    return "plugin" + std::to_string(slot) + suffix;
}

std::array<std::string, 3> SlotValues(const std::string& pluginTargetPath)
{
    return {"Sarnovel export", pluginTargetPath, "export"};
}

bool HasRoomToRewrite(const std::string& folder, const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA file{};
    ULARGE_INTEGER free{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &file) ||
        !GetDiskFreeSpaceExA(folder.c_str(), &free, nullptr, nullptr))
        return false;
    const ULONGLONG size = (ULONGLONG{file.nFileSizeHigh} << 32) | file.nFileSizeLow;
    return free.QuadPart >= size + kRoomForTheKeys;
}

} // namespace

PluginSlot::PluginSlot(std::string folder, std::string name, std::string pluginTargetPath)
    : folder_(std::move(folder)), registerPath_(folder_ + name), pluginTargetPath_(std::move(pluginTargetPath))
{
}

int PluginSlot::FindSlot(const std::string& path) const
{
    const TIniFile pluginRegister(path);
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const std::string exe = pluginRegister.ReadString(kRegisterSection, SlotKey(slot, "_exe"), "");
        if (exe.empty() || exe == pluginTargetPath_) return slot;
    }
    // Reporting success here would tell the user the plugin is installed when the host will never
    // list it.
    throw Exception(NoFreeSlotMessage(registerPath_));
}

bool PluginSlot::WriteSlot(const std::string& path, int slot) const
{
    TIniFile file(path);
    const auto values = SlotValues(pluginTargetPath_);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!file.WriteString(kRegisterSection, SlotKey(slot, kSlotKeySuffixes[i]), values[i])) return false;
    return true;
}

std::vector<std::string> PluginSlot::LinesBesideTheSlot(const std::string& path, const std::string& section) const
{
    std::vector<std::string> lines = TIniFile(path).ReadSectionValues(section);
    if (LowerAscii(section) != kRegisterSection) return lines;
    // Key names match without regard to letter case.
    const auto isSlotLine = [&](const std::string& line) {
        const std::string key = LowerAscii(line.substr(0, line.find('=')));
        return std::any_of(kSlotKeySuffixes.begin(), kSlotKeySuffixes.end(),
                           [&](const char* suffix) { return key == SlotKey(slot_, suffix); });
    };
    lines.erase(std::remove_if(lines.begin(), lines.end(), isSlotLine), lines.end());
    return lines;
}

bool PluginSlot::WriteInto(const std::string& copyPath)
{
    // The register itself is searched and read, as in place: the copy holds its bytes until the writes.
    slot_ = FindSlot(registerPath_);
    sectionsBefore_ = TIniFile(registerPath_).ReadSections();
    lastLinesBefore_ = sectionsBefore_.empty() ? std::vector<std::string>()
                                               : LinesBesideTheSlot(registerPath_, sectionsBefore_.back());
    if (!HasRoomToRewrite(folder_, copyPath)) throw Exception(UnableToWriteMessage(registerPath_));
    return WriteSlot(copyPath, slot_);
}

bool PluginSlot::IsWhole(const std::string& copyPath) const
{
    std::vector<std::string> sections = TIniFile(copyPath).ReadSections();
    // The first write adds the section where it was missing.
    if (sections.size() == sectionsBefore_.size() + 1 && LowerAscii(sections.back()) == kRegisterSection) sections.pop_back();
    if (sections != sectionsBefore_) return false;
    if (!sections.empty() && LinesBesideTheSlot(copyPath, sections.back()) != lastLinesBefore_) return false;
    const TIniFile copy(copyPath);
    const auto values = SlotValues(pluginTargetPath_);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (copy.ReadString(kRegisterSection, SlotKey(slot_, kSlotKeySuffixes[i]), "") != values[i]) return false;
    return true;
}

bool PluginSlot::WriteInPlace(const std::string& path)
{
    return WriteSlot(path, FindSlot(path));
}
