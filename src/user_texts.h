#pragma once

// Every text the program shows a user, in one place, so that the program and its tests say the
// same words.
#include <string>

inline constexpr char kApplicationTitle[] = "Zorvella GIF plugin setup";

// The setup window.
inline constexpr char kSetupCaption[] = "Zorvella GIF export Plugin Setup";
inline constexpr char kLocationPrompt[] = "Please select the location of your Zorvella software";
inline constexpr char kDisclaimer[] =
    "Disclaimer: This program is freeware and you use it at your own risk. In no event may "
    "Quorvane be held responsible for any damages caused by the usage of this software!";
inline constexpr char kCopyright[] = "Copyright (C) 2026 Quorvane";
inline constexpr char kBrowseCaption[] = "Browse...";
inline constexpr char kInstallCaption[] = "Install";
inline constexpr char kQuitCaption[] = "Quit";
inline constexpr char kInstallHint[] = "Install the plugin";
inline constexpr char kQuitHint[] = "Quit installation";

// The file dialog of Browse....
inline constexpr char kOpenDialogTitle[] = "Select the location of Zorvella";
inline constexpr char kOpenDialogFilter[] = "Zorvella Application (zorvella.exe)|zorvella.exe";

// The install command's messages.
inline constexpr char kWrongLocationMessage[] = "Please select the correct location of the Zorvella animation software!";
inline constexpr char kInstalledMessage[] = "The plugin has been installed!";

// Source and target joined by "->", with nothing between.
inline std::string CouldNotCopyMessage(const std::string& source, const std::string& target)
{
    return "Could not copy file: " + source + "->" + target;
}

inline std::string UnableToWriteMessage(const std::string& path)
{
    return "Unable to write to " + path;
}

inline std::string NoFreeSlotMessage(const std::string& registerPath)
{
    return "No free plugin slot in " + registerPath;
}
