#include "support/register_generator.h"

#include "facts.h"

#include <algorithm>
#include <map>
#include <random>

namespace {

constexpr int kSlotCount = 1000;

const std::string kSection = kRegisterSection;
// Beside the host's own sections, two whose names come close to the register's section.
const std::vector<std::string> kOtherSections = {"General", "View", "Recent Files", kSection + "2",
                                                 kSection.substr(0, kSection.size() - 1), "Export.GIF", "Zorvella",
                                                 "Window Position"};
const std::vector<std::string> kOtherKeys = {"width", "Path", "last dir", "plugin1_exe", "plugin2_name",
                                             "Language", "x", "# not a comment to the system"};
// Keys of the plugins section that look like slot keys but belong to no slot 1 to 1000.
const std::vector<std::string> kNoSlotKeys = {"plugin1001_exe", "plugin1500_name", "plugin0_exe", "plugin01_exe",
                                              "plugin_exe", "plugin2_exe_old", "view"};

std::string UpperAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// "plugins" -> "Plugins"
std::string Capitalised(std::string text)
{
    text.front() = UpperAscii(text.substr(0, 1)).front();
    return text;
}

// "plugins" -> "pLuGiNs"
std::string Alternating(std::string text)
{
    for (std::size_t i = 1; i < text.size(); i += 2) text[i] = UpperAscii(text.substr(i, 1)).front();
    return text;
}

class RegisterWriter {
public:
    RegisterWriter(unsigned seed, const std::string& targetPath) : random_(seed), target_(targetPath)
    {
        utf8_ = Chance(15);
        lfOnly_ = Chance(15);
    }

    GeneratedRegister Write()
    {
        if (utf8_) register_.bytes = "\xEF\xBB\xBF";
        WriteTop();
        std::vector<std::string> sections = kOtherSections;
        std::shuffle(sections.begin(), sections.end(), random_);
        sections.resize(static_cast<std::size_t>(Below(4)));
        // One register in ten has no plugins section yet; the install adds it.
        const bool withPlugins = !Chance(10);
        const std::size_t pluginsAt = static_cast<std::size_t>(Below(static_cast<int>(sections.size()) + 1));
        for (std::size_t i = 0; i <= sections.size(); ++i) {
            if (i == pluginsAt && withPlugins) WritePlugins();
            if (i < sections.size()) WriteOther(sections[i]);
        }
        register_.expectedSlot = ExpectedSlot();
        return register_;
    }

private:
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T>
    T Pick(const std::vector<T>& from) { return from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))]; }

    void Line(const std::string& text) { register_.bytes += text + (lfOnly_ ? "\n" : "\r\n"); }

    // Comments and blank lines between any two lines, as hand edits leave them.
    void Noise()
    {
        if (Chance(15)) Line(Pick<std::string>({"", "   ", "\t"}));
        if (Chance(10)) {
            const std::string comment = "; note " + std::to_string(Below(100000));
            Line(Pick<std::string>({"", "  ", "\t"}) + comment);
            register_.hiddenLines.push_back(comment);
        }
    }

    std::string Spelled(std::string key)
    {
        switch (Below(4)) {
        case 0: key = UpperAscii(key); break;
        case 1: key = UpperAscii(key.substr(0, 1)) + key.substr(1); break;
        default: break;
        }
        return key;
    }

    std::string Spacing() { return Pick<std::string>({"", "", " ", "  ", "\t"}); }

    // The value as written: quotes and blanks around it are stripped again on reading.
    std::string Decorated(const std::string& value)
    {
        std::string raw = value;
        if (Chance(15)) raw = "\"" + raw + "\"";
        else if (Chance(5)) raw = "'" + raw + "'";
        return Spacing() + raw + Spacing();
    }

    void Entry(const std::string& key, const std::string& value)
    {
        Noise();
        Line(Spacing() + Spelled(key) + Spacing() + "=" + Decorated(value));
    }

    std::string Accented() { return utf8_ ? "caf\xC3\xA9" : "caf\xE9"; }

    std::string Value()
    {
        switch (Below(8)) {
        case 0: return "";
        case 1: return "a value with inner  spaces";
        case 2: return "not ; a comment";
        case 3: return "a=b=c";
        case 4: return Accented();
        case 5: return std::string(static_cast<std::size_t>(1024 + Below(2000)), static_cast<char>('a' + Below(26)));
        case 6: return "\"only an opening quote";
        default: return std::to_string(Below(100000));
        }
    }

    // Keys before the first section belong to no section that the profile functions can name.
    void WriteTop()
    {
        Noise();
        if (Chance(10)) {
            const std::string orphan = "orphan" + std::to_string(Below(1000)) + "=before any section";
            Line(orphan);
            register_.hiddenLines.push_back(orphan);
        }
    }

    void Header(const std::string& name)
    {
        Noise();
        Line(Chance(10) ? "[ " + name + " ]" : "[" + name + "]");
    }

    void WriteOther(const std::string& name)
    {
        Header(name);
        for (int keys = Below(8); keys > 0; --keys) Entry(Pick(kOtherKeys), Value());
    }

    // A slot owned by another plugin: a path, or a value too long for the program's buffer.
    std::string OtherExe(int slot)
    {
        if (Chance(10)) return "C:\\Very long\\" + std::string(1100, 'p') + ".exe";
        if (Chance(10)) return Accented() + "\\plugin " + std::to_string(slot) + ".exe";
        return "C:\\Plugins\\p" + std::to_string(slot) + ".exe";
    }

    std::string UpperTarget() const { return UpperAscii(target_); }

    // What a slot's _exe key holds, as the generator means it to be read; nullopt: no key.
    std::optional<std::string> SlotExe(int slot, bool allTaken)
    {
        if (allTaken) return Chance(2) ? UpperTarget() : OtherExe(slot);
        const int kind = Below(100);
        if (kind < 70) return OtherExe(slot);
        if (kind < 80) return std::string();
        if (kind < 85) return target_;
        if (kind < 90) return UpperTarget();
        return std::nullopt;
    }

    void WriteSlot(int slot, bool allTaken)
    {
        const std::string prefix = "plugin" + std::to_string(slot);
        const std::optional<std::string> exe = SlotExe(slot, allTaken);
        if (exe) exe_.emplace(slot, *exe);
        std::vector<std::pair<std::string, std::string>> keys;
        if (!allTaken || Chance(20)) keys.emplace_back(prefix + "_name", "Other " + std::to_string(slot));
        if (exe) keys.emplace_back(prefix + "_exe", *exe);
        if (!allTaken || Chance(20)) keys.emplace_back(prefix + "_type", Pick<std::string>({"import", "export", ""}));
        std::shuffle(keys.begin(), keys.end(), random_);
        for (const auto& [key, value] : keys) {
            // An empty _exe written as blanks or as a pair of quotes reads back empty too.
            if (value.empty() && Chance(50)) {
                Noise();
                Line(Spelled(key) + "=" + Pick<std::string>({"   ", "\"\"", "''", "\t"}));
            } else {
                Entry(key, value);
            }
        }
    }

    void WritePlugins()
    {
        // The letter case of a section's name does not count.
        Header(Pick<std::string>({kSection, UpperAscii(kSection), Capitalised(kSection), Alternating(kSection)}));
        const bool allTaken = Chance(2);
        const int slots = allTaken ? kSlotCount : Chance(85) ? Below(13) : 13 + Below(28);
        std::vector<int> order(static_cast<std::size_t>(slots));
        for (int i = 0; i < slots; ++i) order[static_cast<std::size_t>(i)] = i + 1;
        if (Chance(20)) std::shuffle(order.begin(), order.end(), random_);
        for (int slot : order) {
            WriteSlot(slot, allTaken);
            if (Chance(10)) Entry(Pick(kNoSlotKeys), Value());
        }
        // A later duplicate of a slot key: the first one counts, for the program as for the host.
        if (slots > 0 && Chance(15)) {
            const int slot = 1 + Below(slots);
            // It is the first one where the slot had no _exe key before.
            exe_.emplace(slot, "C:\\Duplicate.exe");
            Entry("plugin" + std::to_string(slot) + "_exe", "C:\\Duplicate.exe");
        }
        if (Chance(30)) Entry(Pick(kNoSlotKeys), Value());
    }

    std::optional<int> ExpectedSlot() const
    {
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            const auto exe = exe_.find(slot);
            if (exe == exe_.end() || exe->second.empty() || exe->second == target_) return slot;
        }
        return std::nullopt;
    }

    std::mt19937 random_;
    std::string target_;
    bool utf8_ = false;
    bool lfOnly_ = false;
    GeneratedRegister register_;
    std::map<int, std::string> exe_;
};

} // namespace

GeneratedRegister GenerateRegister(unsigned seed, const std::string& targetPath)
{
    return RegisterWriter(seed, targetPath).Write();
}

namespace {

class OddRegisterWriter {
public:
    explicit OddRegisterWriter(unsigned seed) : random_(seed) {}

    std::string Write()
    {
        std::string text;
        const int lines = 1 + Below(14);
        for (int i = 0; i < lines; ++i) text += Odd(Pick(kLines)) + Pick(kLineEnds);
        if (Below(4) == 0) text.erase(text.size() - 1);
        switch (Below(4)) {
        case 0: return text;
        case 1: return "\xEF\xBB\xBF" + text;
        case 2: return "\xFF\xFE" + Wide(text, false);
        default: return "\xFE\xFF" + Wide(text, true);
        }
    }

private:
    inline static const std::vector<std::string> kLines = {
        "[plugins]", "[Plugins]", "[ plugins ]", "[Tail]", "[", "[]", "[x]junk", "[open",
        "plugin1_exe=C:\\Other\\1.exe", "PLUGIN2_EXE = \"C:\\Other\\2.exe\" ", "plugin3_exe=", "plugin4_name=old",
        "key", "=value", "k=v=w", "x = 1", "; comment", "# hash", "  ;indented", "", "   ", "caf\xE9=\x80\xA9"};
    inline static const std::vector<std::string> kLineEnds = {"\r\n", "\r\n", "\n", "\r"};
    inline static const std::vector<std::string> kOddBytes = {std::string("\x1A"), "\v", "\f", std::string(1, '\0'),
                                                              "\t", " ", "\r", "\n"};

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    const std::string& Pick(const std::vector<std::string>& from)
    {
        return from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))];
    }

    // The line with an odd byte put somewhere in it, one line in three.
    std::string Odd(std::string line)
    {
        if (Below(3) == 0) line.insert(static_cast<std::size_t>(Below(static_cast<int>(line.size()) + 1)), Pick(kOddBytes));
        return line;
    }

    // Each byte as one UTF-16 unit (the 1252 bytes as the Latin-1 characters of the same number).
    static std::string Wide(const std::string& text, bool bigEndian)
    {
        std::string wide;
        for (char c : text) wide += bigEndian ? std::string(1, '\0') + c : std::string(1, c) + '\0';
        return wide;
    }

    std::mt19937 random_;
};

} // namespace

std::string GenerateOddRegister(unsigned seed)
{
    return OddRegisterWriter(seed).Write();
}
