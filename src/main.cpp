// The setup program: one window that installs the GIF export plugin into the host program.
#include "platform/application.h"
#include "platform/lead_bytes.h"
#include "platform/process_defences.h"
#include "setup_window/main_form.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Before anything else loads a DLL. A system that cannot limit the DLL search still runs the
    // program: there is no other safe way to go on, and refusing to start would help no one.
    ApplyProcessDefences();
    try {
        LeadBytes::System();
        Application.Initialize();
        Application.SetTitle("Zorvella GIF plugin setup");
        TMainForm MainForm;
        Application.Run(MainForm);
    } catch (const std::exception& error) {
        // Only a failure to build the window gets here; there is no window to show it in.
        MessageBoxA(nullptr, error.what(), "Zorvella GIF plugin setup", MB_ICONERROR | MB_OK);
    }
    return 0;
}
