#pragma once

// The setup window.
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/open_dialog.h"
#include "ui/panel.h"
#include "ui/tooltips.h"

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
};
