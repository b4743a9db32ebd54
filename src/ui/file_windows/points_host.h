#pragma once
// What the file windows need from the main window besides the document: it hides while a file
// window is up and shows again when that window accepts or closes, and it shows the messages the
// windows raise themselves.

namespace tq {

class MessageSeam;

class PointsHost {
public:
    virtual ~PointsHost() = default;
    virtual void showMainWindow() = 0;
    virtual void hideMainWindow() = 0;
    virtual MessageSeam& messages() = 0;
};

} // namespace tq
