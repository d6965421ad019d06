#pragma once

// Control ids of the setup window. The end-to-end tests find the controls by these ids.
enum ControlId : int {
    Panel1Id = 100,
    ZorvellaFileEditId,
    BrowseBtnId,
    InstallBtnId,
    Button1Id,
    Label1Id,
    Label3Id,
    Label5Id,
};
