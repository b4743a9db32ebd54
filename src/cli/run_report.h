#pragma once
// What a render run derives, step by step: printed at once as "Name value" lines, or gathered
// and written at the end as one JSON document (--json) for scripts to read.

#include "core/text/message.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class QTextStream;

namespace tq {

// One step's derived values: its kind ("mohr-coulomb", "points", ...), what it was given and what
// it gave.
class StepResult {
public:
    explicit StepResult(QString kind) : kind_(std::move(kind)) {}
    void input(const QString& name, const QString& text);
    // A "Name value" line; in JSON a number where the text is one, null where it is empty.
    void value(const QString& name, const QString& text);
    // A "Name value" line with the value rounded as `text` shows it; in JSON the value in full.
    void value(const QString& name, const QString& text, double exact);
    // A line of its own form, and the values it stands for in JSON.
    void line(const QString& text) { lines_ << text; }
    void json(const QString& key, const QJsonValue& value) { outputs_[key] = value; }

    const QStringList& lines() const { return lines_; }
    QJsonObject toJson() const;

private:
    QString kind_;
    QJsonObject inputs_;
    QJsonObject outputs_;
    QStringList lines_;
};

class RunReport : public MessageSink {
public:
    // Lines go to `lines` as each step ends, unless the report is gathered for JSON; messages
    // always go to `messages` as "title: text".
    RunReport(QTextStream& lines, QTextStream& messages, bool json) : lines_(lines), messages_(messages), json_(json) {}

    void show(const Message& message) override;
    // A message already shown in a form of its own (a usage error), kept for the JSON.
    void record(const Message& message);
    // A line after the last message that says more about it ("path: reason").
    void detail(const QString& text);
    void add(const StepResult& result);
    int messageCount() const { return static_cast<int>(messageLog_.size()); }
    // The chart's stress unit at the end of the run, which the values after the last --unit are in.
    void setStressUnit(const QString& unit) { stressUnit_ = unit; }
    // The whole run as one JSON document.
    QByteArray json(int exitCode) const;

private:
    QTextStream& lines_;
    QTextStream& messages_;
    bool json_;
    QJsonArray results_;
    QJsonArray messageLog_;
    QString stressUnit_ = "MPa";
};

} // namespace tq
