#include "main_form_services.h"

#include "main_form.h"
#include "ui/answering_pause.h"
#include "ui/message_dialog.h"
#include "ui/screen.h"

std::string MainFormServices::HostPathText() const
{
    return form_.ZorvellaFileEdit.Text();
}

void MainFormServices::SetInstallEnabled(bool enabled)
{
    form_.InstallBtn.SetEnabled(enabled);
}

void MainFormServices::FocusHostPath()
{
    form_.ZorvellaFileEdit.SetFocus();
}

void MainFormServices::ShowMessage(const std::string& text)
{
    ::ShowMessage(text);
}

void MainFormServices::RequestClose()
{
    form_.Close();
}

void MainFormServices::SetBusyCursor(bool busy)
{
    Screen.SetCursor(busy ? crHourGlass : crDefault);
}

void MainFormServices::PauseAnswering(unsigned long milliseconds)
{
    ui::PauseAnswering(milliseconds);
}
