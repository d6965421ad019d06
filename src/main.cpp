// The setup program: one window that installs the GIF export plugin into the host program.
#include "ui/application.h"
#include "platform/lead_bytes.h"
#include "platform/process_defences.h"
#include "setup_window/main_form.h"
#include "user_texts.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Before anything else loads a DLL. Where the system cannot limit the DLL search (Windows 7
    // without update KB2533623) the program runs all the same, with the defences it does have.
    platform::ApplyProcessDefences();
    try {
        platform::LeadBytes::System();
        Application.Initialize();
        Application.SetTitle(kApplicationTitle);
        TMainForm MainForm;
        Application.Run(MainForm);
    } catch (const std::exception& error) {
        // Only a failure to build the window gets here; there is no window to show it in.
        MessageBoxA(nullptr, error.what(), kApplicationTitle, MB_ICONERROR | MB_OK);
    }
    return 0;
}
