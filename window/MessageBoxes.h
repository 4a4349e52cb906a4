#pragma once

#include "platform/MessageBox.h"

class QWidget;

// The window's way of showing a message: a modal box captioned "Braidwell" over the
// window in front, with the message's icon and its detail on request.
void ShowMessageBox(const platform::Message& message);

// A problem of a run, over owner: its path and the system's reason in the text itself.
void ShowProblemBox(QWidget* owner, const platform::Message& problem);

// A problem with one pair of a run: "Go On", the default, or "Stop", which Escape and the
// close box choose too. True to go on.
bool AskGoOnBox(QWidget* owner, const platform::Message& problem);

// Closing the window during a run: "Stop the run and close?", Yes or No (the default, which
// Escape and the close box choose too). True to stop and close.
bool AskStopAndCloseBox(QWidget* owner);
