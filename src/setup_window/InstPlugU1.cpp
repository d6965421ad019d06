// The setup window (TMainForm). The file keeps its designer's module name, InstPlugU1: the first unit
// of the InstPlug project, as main_form.h explains.
#include "main_form.h"

#include "control_ids.h"
#include "install/install_command.h"
#include "main_form_services.h"
#include "ui/control_disabled.h"
#include "user_texts.h"

namespace {

platform::FontHandle CreateFormFont()
{
    return platform::FontHandle(CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                            DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif"));
}

} // namespace

TMainForm::TMainForm()
{
    CreateForm("TMainForm", kSetupCaption, 515, 146, CreateFormFont());
    CreateControls();
    SetUpOpenDialog();
    SetDefaultButton(InstallBtn);

    // Install and Browse... are commands, one at a time. Button1 is Quit (the designer's default
    // name, kept like the others): a close request, which waits for a running command by itself.
    InstallBtn.OnClick = commands_.Guard([this](TObject* Sender) { InstallBtnClick(Sender); });
    Button1.OnClick = [this](TObject* Sender) { Button1Click(Sender); };
    BrowseBtn.OnClick = commands_.Guard([this](TObject* Sender) { BrowseBtnClick(Sender); });
}

// Creation order is tab order: the panel's edit box and Browse..., then Install, then Quit. The arrow
// keys move within the path box's group (Browse... with it) and the group of Install and Quit; the
// labels and the panel are groups of their own, so the arrow keys never move the focus onto them.
void TMainForm::CreateControls()
{
    Panel1.Create(Handle(), Panel1Id, {9, 9, 497, 102});
    Label1.CreateAutoSize(Panel1.Handle(), Label1Id, kLocationPrompt, 13, 19);
    ZorvellaFileEdit.Create(Panel1.Handle(), ZorvellaFileEditId, {13, 33, 385, 21}, TGroup::Starts);
    BrowseBtn.Create(Panel1.Handle(), BrowseBtnId, kBrowseCaption, {401, 31, 73, 25}, TGroup::Continues);
    Label3.CreateWrapped(Panel1.Handle(), Label3Id, kDisclaimer, {13, 61, 469, 31});
    InstallBtn.Create(Handle(), InstallBtnId, kInstallCaption, {383, 118, 71, 23}, TGroup::Starts);
    Button1.Create(Handle(), Button1Id, kQuitCaption, {459, 118, 47, 23}, TGroup::Continues);
    Label5.CreateAutoSize(Handle(), Label5Id, kCopyright, 9, 115);

    hints_.Create(Handle());
    hints_.Add(InstallBtn, kInstallHint);
    hints_.Add(Button1, kQuitHint);
}

void TMainForm::SetUpOpenDialog()
{
    OpenDialog.Title = kOpenDialogTitle;
    OpenDialog.Filter = kOpenDialogFilter;
    OpenDialog.FilterIndex = 1;
    OpenDialog.FileName = "zorvella.exe";
    OpenDialog.DefaultExt = "exe";
    OpenDialog.Options = ofReadOnly | ofHideReadOnly | ofPathMustExist | ofFileMustExist;
}

void TMainForm::InstallBtnClick(TObject*)
{
    MainFormServices services(*this);
    install::RunInstallCommand(services);
}

void TMainForm::Button1Click(TObject*)
{
    Close();
}

// Only a confirmed choice reaches the path box; the box's own text never reaches the dialog. While
// the dialog is up the window is disabled, and Browse... greyed itself.
void TMainForm::BrowseBtnClick(TObject*)
{
    const TControlDisabled browsing(BrowseBtn);
    if (OpenDialog.Execute()) ZorvellaFileEdit.SetText(OpenDialog.FileName);
}
