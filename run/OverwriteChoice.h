#pragma once

// The answers to "Overwrite this file?", with the codes the dialog reports. No keeps that
// one file and the run goes on; Cancel stops the run.
enum class OverwriteChoice : int {
    Open = 0,
    YesToAll = 1,
    Yes = 2,
    No = 3,
    Rename = 4,
    Cancel = 5,
    NoToAll = 6,
};
