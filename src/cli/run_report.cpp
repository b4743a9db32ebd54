/*
 * Builds each step's result in two forms at once, printed "Name value" lines and a JSON object of
 * inputs and outputs, and gathers a run's messages for both. RunReport::add prints a result's
 * lines at once, or in JSON mode keeps its object for json(), which adds the program, version,
 * final stress unit, message log and the exit code it is given. detail attaches to the latest
 * logged message, so it must follow the show or record call for that message.
 */
#include "cli/run_report.h"

#include "core/text/numeric_text.h"
#include "core/version.h"

#include <QJsonDocument>
#include <QTextStream>

#include <cmath>

namespace tq {

namespace {

// "Friction angle" -> "friction_angle".
QString KeyOf(const QString& name)
{
    // Only spaces are replaced, so other characters stay in the key: "Sigma1 maximum" gives
    // "sigma1_maximum" and "Cohesion 95% low" gives "cohesion_95%_low".
    return name.toLower().replace(' ', '_');
}

// The number a value text writes, where it is a plain finite one; JSON has no NaN or infinity.
QJsonValue JsonValueOf(const QString& text)
{
    if (text.isEmpty())
        return QJsonValue::Null;
    try {
        const double number = StrictNumber(text.toStdString());
        // A text that parses but has spaces around it, or is NaN or infinite, stays a JSON string
        // as written, so "1.5 " is not turned into 1.5.
        if (std::isfinite(number) && text.trimmed() == text)
            return number;
    } catch (const NumericError&) {
    }
    return text;
}

} // namespace

void StepResult::input(const QString& name, const QString& text)
{
    inputs_[name] = text;
}

void StepResult::value(const QString& name, const QString& text)
{
    lines_ << (text.isEmpty() ? name : name + ' ' + text);
    // A second value under the same name prints a second line but replaces the earlier JSON
    // output.
    outputs_[KeyOf(name)] = JsonValueOf(text);
}

void StepResult::value(const QString& name, const QString& text, double exact)
{
    value(name, text);
    // When `exact` is not finite, the output keeps what JsonValueOf made of the text.
    if (std::isfinite(exact))
        outputs_[KeyOf(name)] = exact;
}

QJsonObject StepResult::toJson() const
{
    return {{"kind", kind_}, {"inputs", inputs_}, {"outputs", outputs_}};
}

void RunReport::show(const Message& message)
{
    messages_ << QString::fromStdString(message.title) << ": " << QString::fromStdString(message.text) << Qt::endl;
    record(message);
}

void RunReport::record(const Message& message)
{
    messageLog_.append(
        QJsonObject{{"title", QString::fromStdString(message.title)}, {"text", QString::fromStdString(message.text)}});
}

void RunReport::detail(const QString& text)
{
    messages_ << text << Qt::endl;
    // A detail with no message logged before it is printed but not kept in the JSON.
    if (!messageLog_.isEmpty()) {
        QJsonObject last = messageLog_.last().toObject();
        last["detail"] = text;
        messageLog_.replace(messageLog_.size() - 1, last);
    }
}

void RunReport::add(const StepResult& result)
{
    if (json_) {
        results_.append(result.toJson());
        return;
    }
    for (const QString& line : result.lines())
        lines_ << line << Qt::endl;
}

QByteArray RunReport::json(int exitCode) const
{
    const QJsonObject run{{"program", QString::fromUtf8(kProductName)},
                          {"version", QString::fromUtf8(kVersion)},
                          {"stress_unit", stressUnit_},
                          {"results", results_},
                          {"messages", messageLog_},
                          {"exit_code", exitCode}};
    return QJsonDocument(run).toJson(QJsonDocument::Indented);
}

} // namespace tq
