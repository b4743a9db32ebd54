#pragma once
// Undo and redo of a document: after each change the document's whole state is kept as a step.
// States share the points text and keep no primitives (DocumentState), so a long history over a
// large chart costs little. A run of typing in one box is one step.

#include "core/document/chart_document.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace tq {

class UndoHistory {
public:
    static constexpr std::size_t kDefaultDepth = 100;

    // Starts at the document as it stands, which counts as saved.
    explicit UndoHistory(ChartDocument& document, std::size_t depth = kDefaultDepth);

    // A change of the document has run to its end: a new step, unless nothing changed or it
    // goes on with a run of typing in the box of the last step.
    void changeMade(const DocumentChange& change);

    bool canUndo() const { return current_ > 0; }
    bool canRedo() const { return current_ + 1 < steps_.size(); }
    // The action "Undo" would take back and "Redo" would do again; empty when there is none.
    std::string undoAction() const;
    std::string redoAction() const;
    void undo();
    void redo();

    // Forgets every step: the document as it stands starts the history, saved (a new or an
    // opened chart), or not (a chart restored after a crash).
    void reset(bool saved = true);
    // The document as it stands has been saved; whether it has changed since.
    void markSaved();
    bool modified() const;

private:
    struct Step {
        DocumentState state;
        std::string action; // what led to this state
        int mergeKey = -1;
    };

    ChartDocument& document_;
    std::size_t depth_;
    std::deque<Step> steps_;
    std::size_t current_ = 0;
    std::optional<std::size_t> saved_; // nothing: the saved state is no longer in the history
    // A run of typing goes on only up to an undo or a redo.
    bool runOpen_ = false;
};

} // namespace tq
