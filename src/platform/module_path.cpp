#include "module_path.h"

#include <windows.h>

namespace platform {

std::string ModuleFileName()
{
    // The longest path the system has is 32767 characters; grow until the name fits.
    for (DWORD size = MAX_PATH;; size *= 2) {
        std::string buffer(size, '\0');
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), size);
        if (length == 0) return {};
        if (length < size || size >= 65536) {
            buffer.resize(length);
            return buffer;
        }
    }
}

} // namespace platform
