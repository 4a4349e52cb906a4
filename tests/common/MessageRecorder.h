#pragma once

#include "platform/MessageBox.h"

#include <QStringList>

// Records every message shown while it lives, instead of printing it.
class MessageRecorder {
public:
    MessageRecorder()
        : m_previous(platform::SetMessageHandler([this](const QString& text, platform::MessageIcon) {
              messages << text;
          }))
    {
    }
    ~MessageRecorder() { platform::SetMessageHandler(m_previous); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList messages;

private:
    platform::MessageHandler m_previous;
};
