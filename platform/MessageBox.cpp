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
    static MessageHandler handler = PrintToStandardError;
    return handler;
}

}  // namespace

MessageHandler SetMessageHandler(MessageHandler handler)
{
    if (!handler)
        handler = PrintToStandardError;
    return std::exchange(CurrentHandler(), std::move(handler));
}

void ShowMessage(const QString& text, MessageIcon icon)
{
    CurrentHandler()({text, QString(), icon});
}

void ShowMessage(const QString& text, const QString& detail, MessageIcon icon)
{
    CurrentHandler()({text, detail, icon});
}

QString MessageLine(const Message& message)
{
    if (message.detail.isEmpty())
        return message.text;
    // A detail that follows a whole sentence is a sentence of its own.
    return message.text + (message.text.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(": ")) + message.detail;
}

}  // namespace platform
