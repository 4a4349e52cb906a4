#pragma once

#include <QString>

#include <functional>

namespace platform {

enum class MessageIcon { Exclamation, Information, Question, Error };

// Every message of the program goes through ShowMessage. The front end decides how
// it is shown: a modal box with the caption "Braidwell" in the window, a line on
// standard error in the command line, a recorded entry in the tests.
using MessageHandler = std::function<void(const QString& text, MessageIcon icon)>;

// Installs a handler and returns the one it replaces; an empty handler restores the default.
MessageHandler SetMessageHandler(MessageHandler handler);

void ShowMessage(const QString& text, MessageIcon icon = MessageIcon::Exclamation);

}  // namespace platform
