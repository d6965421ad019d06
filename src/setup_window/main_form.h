#pragma once

// The setup window.
#include "platform/button.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/label.h"
#include "platform/open_dialog.h"
#include "platform/panel.h"
#include "platform/tooltips.h"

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
