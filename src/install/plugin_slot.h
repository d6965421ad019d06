#pragma once

#include "platform/whole_file_replace.h"

#include <string>
#include <vector>

// The plugin recorded in a register: the first slot (1 to 1000) of the register's section whose _exe key
// is empty or equals the plugin's target path gets its _name, _exe and _type keys, through the
// profile functions, exactly as they write straight into a register.
class PluginSlot : public NewContent {
public:
    // The register is `name` in `folder`.
    PluginSlot(std::string folder, std::string name, std::string pluginTargetPath);

    bool ChangesTheFile() const override { return true; }
    // Searches the register for the slot and writes it into the copy, which holds the register's
    // bytes. Raises NoFreeSlotMessage(register) when every slot belongs to another plugin, and
    // UnableToWriteMessage(register) when the disk has too little room for the copy to be rewritten.
    bool WriteInto(const std::string& copyPath) override;
    // Through two or three profile reads, whatever the register's size: the copy's sections (the
    // added section of the slots aside) and the lines of its last section (the slot's aside) are the
    // register's, and the slot holds the plugin. A copy cut short loses its end; a UTF-16 copy cut
    // through its last character is told by its odd length.
    bool IsWhole(const std::string& copyPath) const override;
    // Raises NoFreeSlotMessage(register) when every slot belongs to another plugin.
    bool WriteInPlace(const std::string& path) override;

private:
    // The slot search over the register at path; raises when no slot is free.
    int FindSlot(const std::string& path) const;
    bool WriteSlot(const std::string& path, int slot) const;
    // Whether the line ("key=value", as the profile functions give it) sets one of the slot's keys.
    bool IsSlotLine(const std::string& line) const;
    // The section's lines but the slot's, where the section is the register's own.
    std::vector<std::string> LinesBesideTheSlot(std::vector<std::string> lines, const std::string& section) const;
    // Whether the lines of the register's section set the slot's keys to the plugin's values.
    bool SlotHoldsThePlugin(const std::vector<std::string>& lines) const;

    std::string folder_;
    std::string registerPath_;
    std::string pluginTargetPath_;
    int slot_ = 0;
    std::vector<std::string> sectionsBefore_;
    std::vector<std::string> lastLinesBefore_;
};
