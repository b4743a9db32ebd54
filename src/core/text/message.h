#pragma once
// A message box's text and title, as a command hands it to the window's message seam.

#include <string>

namespace tq {

struct Message {
    std::string text;
    std::string title;
    friend bool operator==(const Message&, const Message&) = default;
};

} // namespace tq
