// A stand-in for the plugin's executable, so the setup program has something real to install.
#include "facts.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    MessageBoxA(nullptr, "Sample of the GIF export plugin.", kPluginName, MB_OK);
    return 0;
}
