// Prints the program's own path as the setup program sees it; the tests run it from places
// of their choosing.
#include "platform/module_path.h"

#include <cstdio>

int main()
{
    std::fputs(platform::ModuleFileName().c_str(), stdout);
    return 0;
}
