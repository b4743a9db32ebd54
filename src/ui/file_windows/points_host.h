#pragma once
// What the file windows need from the main window: its points text, its points box and label,
// hiding and showing it while a file window is up, and its message boxes.

#include <QString>

#include <string>

namespace tq {

class MessageSeam;

class PointsHost {
public:
    virtual ~PointsHost() = default;
    // The bytes of the main window's points box.
    virtual std::string pointsText() const = 0;
    // An Open or Merge accept: the points box gets `text`, the label above it `path`.
    virtual void acceptPoints(const std::string& text, const QString& path) = 0;
    // A save: the label gets the path written to.
    virtual void setPointsLabel(const QString& path) = 0;
    virtual void showMainWindow() = 0;
    virtual void hideMainWindow() = 0;
    virtual MessageSeam& messages() = 0;
};

} // namespace tq
