#pragma once

#include "platform/MessageBox.h"

#include <QStringList>

// Records every message shown while it lives, instead of printing it.
class MessageRecorder {
public:
    MessageRecorder()
        : m_previous(platform::SetMessageHandler([this](const platform::Message& message) {
              messages << message.text;
              details << message.detail;
          }))
    {
    }
    ~MessageRecorder() { platform::SetMessageHandler(m_previous); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList messages;
    QStringList details;  // one per message, empty where it has none

private:
    platform::MessageHandler m_previous;
};
