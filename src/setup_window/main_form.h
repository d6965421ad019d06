#pragma once

// The setup window.
#include "ui/button.h"
#include "ui/command_gate.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/open_dialog.h"
#include "ui/panel.h"
#include "ui/tooltips.h"

// The names are deliberate, not to be "fixed": they follow the class library the design
// follows. Classes carry its T prefix (errors its E prefix), the module keeps its designer's
// name InstPlugU1, and controls keep the designer's default names (Button1, Label3) beside
// the ones named by role.
class TMainForm : public TForm {
public:
    TMainForm();

    TPanel Panel1;
    TButton InstallBtn;
    TButton Button1;
    TLabel Label1;
    TEdit ZorvellaFileEdit;
    TButton BrowseBtn;
    TOpenDialog OpenDialog;
    TLabel Label3;
    TLabel Label5;

    void InstallBtnClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void BrowseBtnClick(TObject* Sender);

private:
    void CreateControls();
    void SetUpOpenDialog();

    TTooltips hints_;
    TCommandGate commands_;
};
