#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace platform {

enum class MessageIcon { Exclamation, Information, Question, Error };

// One message: its text, as the window shows it, and what the command line adds to it
// (the file and the system's reason), which the window may offer on request.
struct Message {
    QString text;
    QString detail;
    MessageIcon icon = MessageIcon::Exclamation;
};

// Every message of the program goes through ShowMessage. The front end decides how
// it is shown: a modal box with the caption "Braidwell" in the window, a line on
// standard error in the command line, a recorded entry in the tests.
using MessageHandler = std::function<void(const Message& message)>;

// Installs a handler and returns the one it replaces; an empty handler restores the default.
MessageHandler SetMessageHandler(MessageHandler handler);

void ShowMessage(const QString& text, MessageIcon icon = MessageIcon::Exclamation);
void ShowMessage(const QString& text, const QString& detail, MessageIcon icon = MessageIcon::Exclamation);

// Takes the messages shown on the thread that makes it, as long as it lives, instead of
// passing them to the handler: a run on a worker thread gives them to its front end.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    // The messages taken since the last call.
    std::vector<Message> Take();
    // Called by ShowMessage.
    void Keep(const Message& message) { m_messages.push_back(message); }

private:
    MessageCapture* m_outer;
    std::vector<Message> m_messages;
};

// The text with its detail, for a line of text: "text: detail", or "text. Detail" after a full stop.
QString MessageLine(const Message& message);

}  // namespace platform
