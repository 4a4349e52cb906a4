#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

void PrintToStandardError(const QString& text, MessageIcon)
{
    std::fprintf(stderr, "Braidwell: %s\n", text.toLocal8Bit().constData());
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
    CurrentHandler()(text, icon);
}

}  // namespace platform
