#pragma once
// A ChartDocument with nothing around it but fakes: the messages it shows and the changes it
// announces land in one event list in the order they happen, and its file writer records what it
// was handed (or fails on request).

#include "core/document/chart_document.h"

#include <QLineF>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A message as the event list and the message list show it.
inline QString Msg(const QString& text, const QString& title)
{
    return text + " [" + title + "]";
}

inline QString BoxName(tq::ParameterBox box)
{
    static const char* const kNames[] = {"R", "S", "K", "C", "F", "T_MC", "U", "m", "s", "T_HB"};
    return kNames[static_cast<int>(box)];
}

class RecordingSink : public tq::MessageSink {
public:
    explicit RecordingSink(QStringList& events) : events_(events) {}
    void show(const tq::Message& message) override
    {
        const QString shown = Msg(QString::fromStdString(message.text), QString::fromStdString(message.title));
        messages << shown;
        events_ << shown;
    }
    QStringList messages;

private:
    QStringList& events_;
};

// Each announcement carries what the listener would read at that moment, so a list of events
// shows both the order and that the change had already been made.
class RecordingListener : public tq::DocumentListener {
public:
    RecordingListener(const tq::ChartDocument& document, QStringList& events) : document_(document), events_(events) {}
    void parameterTextChanged(tq::ParameterBox box) override
    {
        events_ << BoxName(box) + "=" + QString::fromStdString(document_.parameterText(box));
    }
    void maximumTextChanged(tq::ChartMaximum maximum) override
    {
        events_ << QString(maximum == tq::ChartMaximum::Sig1 ? "σ1 max=" : "σ3 max=") +
                       QString::fromStdString(document_.maximumText(maximum));
    }
    void axisLabelsChanged() override
    {
        events_ << "labels from " + QString::fromStdString(document_.axisLabels().sig3[0]);
    }
    void axisShiftChanged() override { events_ << "shift=" + QString::number(document_.yAxisShift()); }
    void pointsChanged() override { events_ << "points"; }

private:
    const tq::ChartDocument& document_;
    QStringList& events_;
};

class FakeFileWriter : public tq::FileWriter {
public:
    struct Write {
        std::filesystem::path path;
        std::string bytes;
    };
    std::optional<std::string> write(const std::filesystem::path& path, std::string_view bytes) override
    {
        writes.push_back({path, std::string(bytes)});
        return failure;
    }
    std::vector<Write> writes;
    std::optional<std::string> failure; // when set, every write fails with this reason
};

struct DocumentFixture {
    QStringList events;
    RecordingSink sink{events};
    FakeFileWriter writer;
    tq::ChartDocument doc{sink, writer};
    RecordingListener listener{doc, events};

    DocumentFixture() { doc.setListener(&listener); }

    const QStringList& messages() const { return sink.messages; }
    void forget()
    {
        events.clear();
        sink.messages.clear();
    }

    QString text(tq::ParameterBox box) const { return QString::fromStdString(doc.parameterText(box)); }
    void set(tq::ParameterBox box, const std::string& text) { doc.setParameterText(box, text); }

    // Keystrokes at the end of a box: each character is one change, as the keyboard makes it.
    void type(tq::ParameterBox box, std::string_view keys)
    {
        for (const char key : keys)
            doc.setParameterText(box, doc.parameterText(box) + key);
    }
    void type(tq::ChartMaximum maximum, std::string_view keys)
    {
        for (const char key : keys)
            doc.setMaximumText(maximum, doc.maximumText(maximum) + key);
    }
    // Select all, delete, type.
    void retype(tq::ParameterBox box, std::string_view keys)
    {
        doc.setParameterText(box, "");
        type(box, keys);
    }
    void retype(tq::ChartMaximum maximum, std::string_view keys)
    {
        doc.setMaximumText(maximum, "");
        type(maximum, keys);
    }

    QStringList sig1Labels() const
    {
        QStringList labels;
        for (const std::string& label : doc.axisLabels().sig1)
            labels << QString::fromStdString(label);
        return labels;
    }
    QStringList sig3Labels() const
    {
        QStringList labels;
        for (const std::string& label : doc.axisLabels().sig3)
            labels << QString::fromStdString(label);
        return labels;
    }

    // What commands drew after the 21 lines of the start-up frame (or of a cleared chart).
    std::vector<tq::Primitive> drawnAfterFrame() const
    {
        const auto& all = doc.surface().primitives();
        return all.size() < 21 ? std::vector<tq::Primitive>{} : std::vector<tq::Primitive>(all.iteratorAt(21), all.end());
    }
    QList<QLineF> linesAfterFrame() const
    {
        QList<QLineF> lines;
        for (const tq::Primitive& p : drawnAfterFrame())
            lines << QLineF(p.x1, p.y1, p.x2, p.y2);
        return lines;
    }
};

inline tq::Primitive Dot(float x, float y, tq::Rgb colour, int width)
{
    return tq::Primitive{tq::Primitive::Kind::Dot, x, y, x, y, colour, width};
}

// A file of exactly these bytes in `dir`; returns its path.
inline std::filesystem::path WritePointsFile(const QTemporaryDir& dir, const char* name, const std::string& bytes)
{
    const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}
