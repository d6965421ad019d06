#pragma once

#include <string>

namespace platform {

// The full path of the running program's own executable file, however long it is.
std::string ModuleFileName();

} // namespace platform
