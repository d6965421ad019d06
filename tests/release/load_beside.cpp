// The control for the planted-DLL test: a program without any defence that loads each DLL named
// on its command line by name alone, as a careless program would. When the planted copies beside
// it are loaded, Wine is shown to take DLLs from a program's folder the way Windows does.
#include "platform/unique_handle.h"

#include <windows.h>

int main(int argc, char** argv)
{
    int missing = 0;
    for (int i = 1; i < argc; ++i) {
        const LibraryHandle library(LoadLibraryA(argv[i]));
        if (!library) ++missing;
    }
    return missing;
}
