#include "plugin_slot.h"

#include "platform/ascii_case.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/file_entry.h"
#include "platform/unique_handle.h"
#include "user_texts.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>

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
    return {kPluginName, pluginTargetPath, kPluginType};
}

bool HasRoomToRewrite(const std::string& folder, ULONGLONG size)
{
    ULARGE_INTEGER free{};
    return GetDiskFreeSpaceExA(folder.c_str(), &free, nullptr, nullptr) && free.QuadPart >= size + kRoomForTheKeys;
}

// The profile writes write whole characters, so a UTF-16 copy (one that starts with a byte-order
// mark) of odd length was cut through its last one. What that half reads as is not fixed: Wine makes
// it up from the byte past the file's end (measured), so the profile reads cannot be trusted to see
// such a cut.
bool EndsInHalfACharacter(const std::string& path)
{
    const FileHandle file = OpenShared(path, GENERIC_READ);
    unsigned char mark[2] = {};
    DWORD read = 0;
    LARGE_INTEGER size{};
    if (!file || !ReadFile(file.Get(), mark, sizeof mark, &read, nullptr) || read != sizeof mark ||
        !GetFileSizeEx(file.Get(), &size))
        return false;
    const bool wide = (mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF);
    return wide && size.QuadPart % 2 == 1;
}

// The profile functions parse a file again on every call while it was written in the last two
// seconds (Wine; measured), and the check reads the freshly written copy up to three times: dated
// a minute back meanwhile, the copy is parsed once. It gets its own time back afterwards.
class BackDated {
public:
    explicit BackDated(const std::string& path)
        : file_(OpenShared(path, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES))
    {
        if (!file_ || !GetFileTime(file_.Get(), nullptr, nullptr, &written_)) return;
        ULARGE_INTEGER back{{written_.dwLowDateTime, written_.dwHighDateTime}};
        back.QuadPart -= 60ULL * 10'000'000ULL; // FILETIME counts 100 ns steps
        const FILETIME minuteBack{back.LowPart, back.HighPart};
        SetFileTime(file_.Get(), nullptr, nullptr, &minuteBack);
    }
    ~BackDated()
    {
        if (file_) SetFileTime(file_.Get(), nullptr, nullptr, &written_);
    }
    BackDated(const BackDated&) = delete;
    BackDated& operator=(const BackDated&) = delete;

private:
    FileHandle file_;
    FILETIME written_{};
};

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

bool PluginSlot::IsSlotLine(const std::string& line) const
{
    // Key names match without regard to letter case.
    const std::string key = LowerAscii(line.substr(0, line.find('=')));
    return std::any_of(kSlotKeySuffixes.begin(), kSlotKeySuffixes.end(),
                       [&](const char* suffix) { return key == SlotKey(slot_, suffix); });
}

std::vector<std::string> PluginSlot::LinesBesideTheSlot(std::vector<std::string> lines, const std::string& section) const
{
    if (LowerAscii(section) == kRegisterSection)
        lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const std::string& line) { return IsSlotLine(line); }),
                    lines.end());
    return lines;
}

bool PluginSlot::SlotHoldsThePlugin(const std::vector<std::string>& lines) const
{
    const auto values = SlotValues(pluginTargetPath_);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string key = SlotKey(slot_, kSlotKeySuffixes[i]);
        // The first line of a key is the one the profile functions read.
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& candidate) {
            return LowerAscii(candidate.substr(0, candidate.find('='))) == key;
        });
        if (line == lines.end() || line->substr(line->find('=') + 1) != values[i]) return false;
    }
    return true;
}

bool PluginSlot::WriteInto(const std::string& copyPath)
{
    // The register itself is searched and read, as in place: the copy holds its bytes until the writes.
    slot_ = FindSlot(registerPath_);
    const TIniFile pluginRegister(registerPath_);
    sectionsBefore_ = pluginRegister.ReadSections();
    lastLinesBefore_ = sectionsBefore_.empty() ? std::vector<std::string>()
                                               : LinesBesideTheSlot(pluginRegister.ReadSectionValues(sectionsBefore_.back()),
                                                                    sectionsBefore_.back());
    // A copy that somebody removed is no copy to write.
    const std::optional<ULONGLONG> size = FileSize(copyPath);
    if (!size) return false;
    if (!HasRoomToRewrite(folder_, *size)) throw Exception(UnableToWriteMessage(registerPath_));
    return WriteSlot(copyPath, slot_);
}

bool PluginSlot::IsWhole(const std::string& copyPath) const
{
    if (EndsInHalfACharacter(copyPath)) return false;
    const BackDated parsedOnce(copyPath);
    const TIniFile copy(copyPath);
    std::vector<std::string> sections = copy.ReadSections();
    // The first write adds the section where it was missing.
    if (sections.size() == sectionsBefore_.size() + 1 && LowerAscii(sections.back()) == kRegisterSection) sections.pop_back();
    if (sections != sectionsBefore_) return false;
    if (sections.empty()) return SlotHoldsThePlugin(copy.ReadSectionValues(kRegisterSection));
    const std::vector<std::string> last = copy.ReadSectionValues(sections.back());
    if (LinesBesideTheSlot(last, sections.back()) != lastLinesBefore_) return false;
    const bool slotInLast = LowerAscii(sections.back()) == kRegisterSection;
    return SlotHoldsThePlugin(slotInLast ? last : copy.ReadSectionValues(kRegisterSection));
}

bool PluginSlot::WriteInPlace(const std::string& path)
{
    return WriteSlot(path, FindSlot(path));
}
