#pragma once
// The program's questions go through this seam, as its messages go through MessageSeam: the
// window asks with a modal box, tests answer from a record.

#include <QString>

namespace tq {

enum class SaveAnswer { Save, Discard, Cancel };
enum class PointsAnswer { Convert, Keep, Cancel };

class QuestionSeam {
public:
    virtual ~QuestionSeam() = default;
    // "Save changes to NAME?" with Save, Discard and Cancel.
    virtual SaveAnswer askSaveChanges(const QString& name) = 0;
    // "Restore the chart from DATE?" with Restore and Discard; true for Restore.
    virtual bool askRestore(const QString& date) = 0;
    // Whether the points, in `from`, are to be converted to `to` as the chart is: "Convert the
    // points", "Keep the numbers" (taken as in `to`) and Cancel.
    virtual PointsAnswer askConvertPoints(const QString& from, const QString& to) = 0;
};

// The real one: modal boxes over the active window.
class QuestionBoxSeam : public QuestionSeam {
public:
    SaveAnswer askSaveChanges(const QString& name) override;
    bool askRestore(const QString& date) override;
    PointsAnswer askConvertPoints(const QString& from, const QString& to) override;
};

} // namespace tq
