#pragma once
// Where the document's messages go: the window shows each as a modal box with one OK button, the
// command line writes it to standard error, tests record it. A sink shows the message before it
// returns, so messages come in the order the checks and commands raise them.

#include "core/text/message.h"

namespace tq {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void show(const Message& message) = 0;
};

} // namespace tq
