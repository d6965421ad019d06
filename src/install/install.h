#pragma once

// Installing the plugin: the install command, the host program check and the plugin register.
#include "host_check.h"
#include "install_command.h"
#include "plugin_register.h"
