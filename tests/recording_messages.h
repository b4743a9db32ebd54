#pragma once
// A message seam for tests: records every message instead of showing a box.

#include "ui/common/message_seam.h"

#include <QList>
#include <QPair>

class RecordingMessages : public tq::MessageSeam {
public:
    void show(const QString& text, const QString& title) override { shown.append({text, title}); }
    QPair<QString, QString> last() const { return shown.isEmpty() ? QPair<QString, QString>() : shown.last(); }
    void clear() { shown.clear(); }
    QList<QPair<QString, QString>> shown;
};
