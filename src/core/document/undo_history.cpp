/*
 * Keeps every document state as a step in a deque, with `current_` at the one the document shows:
 * changeMade() adds or extends a step, undo() and redo() move `current_` and restore that step's
 * state. `saved_` is the index of the step that matches the saved file, moved whenever steps are
 * dropped from the front.
 */
#include "core/document/undo_history.h"

namespace tq {

UndoHistory::UndoHistory(ChartDocument& document, std::size_t depth) : document_(document), depth_(depth)
{
    reset();
}

void UndoHistory::reset(bool saved)
{
    steps_.clear();
    // The base step has no action and merge key -1, so no run of typing ever continues into it.
    steps_.push_back({document_.state(), {}, -1});
    current_ = 0;
    saved_ = saved ? std::optional<std::size_t>(0) : std::nullopt;
    runOpen_ = false;
}

void UndoHistory::changeMade(const DocumentChange& change)
{
    DocumentState state = document_.state();
    if (ChartDocument::SameContent(state, steps_[current_].state))
        return;
    // A run extends only the last step, never the base step (current_ > 0) and never the saved
    // step, so that the saved state stays in the history.
    const bool continuesRun = runOpen_ && change.mergeKey >= 0 && current_ > 0 && current_ + 1 == steps_.size() &&
                              steps_[current_].mergeKey == change.mergeKey && saved_ != current_;
    runOpen_ = true;
    if (continuesRun) {
        steps_[current_].state = std::move(state);
        return;
    }
    // A new change drops every step that redo could reach; if the saved step was among them, it is
    // forgotten.
    steps_.erase(steps_.begin() + std::ptrdiff_t(current_ + 1), steps_.end());
    if (saved_ && *saved_ > current_)
        saved_.reset();
    steps_.push_back({std::move(state), change.action, change.mergeKey});
    ++current_;
    // At most `depth_` steps beyond the base: dropping the oldest shifts every index down by one,
    // and a saved step at 0 is lost.
    if (steps_.size() > depth_ + 1) {
        steps_.pop_front();
        --current_;
        if (saved_)
            saved_ = *saved_ == 0 ? std::nullopt : std::optional<std::size_t>(*saved_ - 1);
    }
}

std::string UndoHistory::undoAction() const
{
    return canUndo() ? steps_[current_].action : std::string();
}

std::string UndoHistory::redoAction() const
{
    return canRedo() ? steps_[current_ + 1].action : std::string();
}

void UndoHistory::undo()
{
    if (!canUndo())
        return;
    --current_;
    runOpen_ = false;
    document_.restore(steps_[current_].state);
}

void UndoHistory::redo()
{
    if (!canRedo())
        return;
    ++current_;
    runOpen_ = false;
    document_.restore(steps_[current_].state);
}

void UndoHistory::markSaved()
{
    saved_ = current_;
    runOpen_ = false;
}

bool UndoHistory::modified() const
{
    // Compares content, so undoing back to the saved step reads as unmodified.
    return !saved_ || !ChartDocument::SameContent(steps_[*saved_].state, document_.state());
}

} // namespace tq
