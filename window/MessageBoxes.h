#pragma once

#include "platform/MessageBox.h"

// The window's way of showing a message: a modal box captioned "Braidwell" over the
// window in front, with the message's icon and its detail on request.
void ShowMessageBox(const platform::Message& message);
