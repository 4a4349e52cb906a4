/*
 * Routes each message to the innermost capture of the calling thread or, without one, to a single
 * handler shared by the threads. Captures form a chain through m_outer, so they must end in
 * reverse order of their making, on the thread that made them.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

void PrintToStandardError(const Message& message)
{
    std::fprintf(stderr, "Braidwell: %s\n", MessageLine(message).toLocal8Bit().constData());
}

MessageHandler& CurrentHandler()
{
    // Built on first use, so a message shown during static initialization still finds a handler.
    static MessageHandler handler = PrintToStandardError;
    return handler;
}

// The innermost capture of this thread, if any.
thread_local MessageCapture* t_capture = nullptr;

void Show(const Message& message)
{
    if (t_capture)
        t_capture->Keep(message);
    else
        CurrentHandler()(message);
}

}  // namespace

MessageCapture::MessageCapture() : m_outer(std::exchange(t_capture, this)) {}

MessageCapture::~MessageCapture()
{
    t_capture = m_outer;
}

std::vector<Message> MessageCapture::Take()
{
    return std::exchange(m_messages, {});
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    // Calling an empty std::function would throw, so the current handler is never left empty.
    if (!handler)
        handler = PrintToStandardError;
    return std::exchange(CurrentHandler(), std::move(handler));
}

void ShowMessage(const QString& text, MessageIcon icon)
{
    Show({text, QString(), icon});
}

void ShowMessage(const QString& text, const QString& detail, MessageIcon icon)
{
    Show({text, detail, icon});
}

QString MessageLine(const Message& message)
{
    if (message.detail.isEmpty())
        return message.text;
    // A detail that follows a whole sentence is a sentence of its own.
    return message.text + (message.text.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(": ")) + message.detail;
}

}  // namespace platform
