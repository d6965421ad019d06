#pragma once

#include "install/plugin_register.h"
#include "platform/errors.h"

#include <string>

// The message of the error that recording the plugin raises, or "<no error>".
inline std::string ErrorOfRegistering(const std::string& hostFolder, const std::string& pluginTargetPath)
{
    try {
        RegisterPlugin(hostFolder, pluginTargetPath);
    } catch (const Exception& e) {
        return e.Message();
    }
    return "<no error>";
}
