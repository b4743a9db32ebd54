#pragma once
// A message box's text and title, and the sink that shows them: the window as a modal box with
// one OK button, the command line on standard error, tests in a record. A sink shows the message
// before it returns, so messages come in the order the checks and commands raise them.

#include <string>

namespace tq {

struct Message {
    std::string text;
    std::string title;
    friend bool operator==(const Message&, const Message&) = default;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void show(const Message& message) = 0;
};

} // namespace tq
