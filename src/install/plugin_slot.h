#pragma once

#include "platform/whole_file_update.h"

#include <string>
#include <vector>

// Recording the plugin in a register: the first slot (1 to 1000) of section "plugins" whose _exe
// key is empty or equals the plugin's target path gets its _name, _exe and _type keys, through the
// profile functions, exactly as they would be written straight into the register.
class PluginSlotChange : public FileChange {
public:
    // registerPath names the register in the errors raised.
    PluginSlotChange(std::string registerPath, std::string pluginTargetPath);

    // Raises Exception "No free plugin slot in <register>" when every slot belongs to another
    // plugin, and "Unable to write to <register>" on a failed write.
    void Make(const std::string& workPath) override;
    // Notes the register's section names and its last section's lines, as the slot search's parse
    // of the copy gives them: the check then parses only the changed copy, never the register.
    void NoteOriginal(const std::string& copy) override;
    // Checks the changed copy with a fixed number of profile calls, whatever the register's size:
    // its section names (the added "plugins" aside), the lines of the last section noted (the slot
    // keys aside), the slot's three keys; and in one read of the copy, that it ends where a line
    // ends, with the original's last comment lines where the slot's keys do not end it. A full disk
    // cuts a copy's end off, and these are what its end holds.
    bool Complete(const std::string& originalBytes, const std::string& copy) const override;

private:
    // Whether the line sets one of the slot's keys.
    bool IsSlotLine(const std::string& line) const;

    std::string registerPath_;
    std::string pluginTargetPath_;
    int slot_ = 0;
    std::vector<std::string> sectionsBefore_;
    std::vector<std::string> lastSectionBefore_;
};
