#pragma once
// The program's two questions go through this seam, as its messages go through MessageSeam: the
// window asks with a modal box, tests answer from a record.

#include <QString>

namespace tq {

enum class SaveAnswer { Save, Discard, Cancel };

class QuestionSeam {
public:
    virtual ~QuestionSeam() = default;
    // "Save changes to NAME?" with Save, Discard and Cancel.
    virtual SaveAnswer askSaveChanges(const QString& name) = 0;
    // "Restore the chart from DATE?" with Restore and Discard; true for Restore.
    virtual bool askRestore(const QString& date) = 0;
};

// The real one: modal boxes over the active window.
class QuestionBoxSeam : public QuestionSeam {
public:
    SaveAnswer askSaveChanges(const QString& name) override;
    bool askRestore(const QString& date) override;
};

} // namespace tq
