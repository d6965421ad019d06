#pragma once

#include "platform/whole_file_update.h"

#include <string>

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
    // Checks the copy with a fixed number of profile calls, whatever the register's size: its
    // section names (the added "plugins" aside), the lines of the original's last section (the slot
    // keys aside), the slot's three keys; and in one read of each file, that the copy ends where a
    // line ends, with the original's last comment lines where the slot's keys do not end it. A full
    // disk cuts a copy's end off, and these are what its end holds.
    bool Complete(const std::string& original, const std::string& copy) const override;

private:
    // Whether the line sets one of the slot's keys.
    bool IsSlotLine(const std::string& line) const;

    std::string registerPath_;
    std::string pluginTargetPath_;
    int slot_ = 0;
};
