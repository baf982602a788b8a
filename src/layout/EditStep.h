#pragma once
// One edit of the current page as one undo step, the way every command that changes the
// page makes its change:
//
//     clsEditStep step(view, clsUndoSnapshot::kAligning);
//     ... change the page; return or throw on failure ...
//     step.Commit();
//
// The step takes the page's snapshot when it opens. Commit hands the snapshot to the view's
// history under the step's label (where a burst of edits of one kind folds into the step
// before). A step that ends without Commit or Dismiss, because the edit threw or gave up
// half-way, puts the page back from the snapshot, selection and focus included, and records
// nothing. A step opened while another is open on the same view joins it: it takes no
// snapshot, and only the outer step records or puts back; a joined step that succeeds still
// tells the view what kind of edit it made (a deletion forgets what Regroup would group).

#include <memory>
#include <optional>

class clsLumenView;
class clsUndoSnapshot;

class clsEditStep {
public:
    // Takes the snapshot, or joins the view's open step. Throws std::bad_alloc when the
    // snapshot cannot be taken; nothing has changed then.
    clsEditStep(clsLumenView& view, unsigned label);
    // The step opened as the constructor opens it; without it, when the snapshot could not
    // be taken, after the out-of-memory message when report is set.
    static std::optional<clsEditStep> TryOpen(clsLumenView& view, unsigned label, bool report);
    ~clsEditStep();
    clsEditStep(clsEditStep&& other) noexcept;
    clsEditStep(const clsEditStep&) = delete;
    clsEditStep& operator=(const clsEditStep&) = delete;
    clsEditStep& operator=(clsEditStep&&) = delete;

    // The edit succeeded: the step is recorded.
    void Commit();
    // The edit left the page as it was (cancelled, nothing to do): nothing is recorded and
    // nothing put back.
    void Dismiss();

private:
    enum class Role { Outer, Joined, Ended };

    void End();
    void PutPageBack() noexcept;

    clsLumenView* m_view;
    unsigned m_label;
    Role m_role = Role::Joined;
    // The page before the edit; the outer step's only.
    std::unique_ptr<clsUndoSnapshot> m_snapshot;
    // Whether the snapshot holds the objects (the view's undo was on when it was taken).
    bool m_restorable = false;
};
