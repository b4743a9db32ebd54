#pragma once
// Work a window should not wait for: a fit of a million points, a rock mass, the preview of a large
// table. It runs on Qt's thread pool. The window waits for it a moment (kPatience), so that what
// is quick still shows at once, as if it had run on the window's thread; after that the window
// goes on answering, can show the work's progress and cancel it, and hears of its end on its own
// thread. The latest work wins: starting another cancels the one before, and a cancelled work's
// result is never delivered.

#include <QCoreApplication>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace tq {

// What a running work reads and writes while it runs, from its own thread.
class WorkControl {
public:
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    // How far the work is, from 0 to 1.
    void setProgress(double share) { progress_.store(share, std::memory_order_relaxed); }

private:
    friend class BackgroundWork;
    std::atomic<bool> cancelled_ = false;
    std::atomic<double> progress_ = 0;
};

class BackgroundWork {
public:
    static constexpr std::chrono::milliseconds kPatience{50};

    // Results are delivered on the application's thread, that of the windows, and not at all once
    // this is gone: a window holds its BackgroundWork as a member.
    BackgroundWork() = default;
    ~BackgroundWork() { cancel(); }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Cancels the work before and starts `work`, which gets a WorkControl to read whether it was
    // cancelled and to tell its progress. Unless a newer work starts or cancel() is called
    // before, `done` runs on the application's thread with its result: within this call when the
    // work ends within kPatience, else later from its event loop. True when `done` ran here.
    // A work the caller knows to be `small` runs here at once, so that its result never waits on
    // a busy thread pool (unless a test's gate holds every work).
    template <typename Result>
    bool start(std::function<Result(WorkControl&)> work, std::function<void(Result)> done, bool small = false)
    {
        cancel();
        if (small && !gate_) {
            WorkControl control;
            done(work(control));
            return true;
        }
        auto job = std::make_shared<Job<Result>>();
        job->gate = gate_;
        job->work = std::move(work);
        job->done = std::move(done);
        current_ = job;
        std::future<void> finished = job->finished.get_future();
        QThreadPool::globalInstance()->start([job, alive = std::weak_ptr<char>(alive_)] {
            if (job->gate)
                job->gate();
            if (!job->control.cancelled())
                job->result = job->work(job->control);
            job->finished.set_value();
            // Whether this BackgroundWork still stands is asked on the application's thread, where
            // it is destroyed.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [job, alive] {
                    if (alive.lock())
                        job->deliver();
                },
                Qt::QueuedConnection);
        });
        if (finished.wait_for(kPatience) != std::future_status::ready)
            return false;
        job->deliver();
        return true;
    }

    // Cancels the running work, if any: its result will not be delivered.
    void cancel()
    {
        if (const auto job = current_.lock())
            job->control.cancelled_ = true;
        current_.reset();
    }

    // Whether a work was started and has neither delivered nor been cancelled.
    bool running() const
    {
        const auto job = current_.lock();
        return job && !job->delivered;
    }
    double progress() const
    {
        const auto job = current_.lock();
        return job ? job->control.progress_.load(std::memory_order_relaxed) : 0;
    }

    // For tests: runs on the work's thread before each work, so that a test can hold it there.
    void setGate(std::function<void()> gate) { gate_ = std::move(gate); }

private:
    struct AnyJob {
        virtual ~AnyJob() = default;
        WorkControl control;
        std::function<void()> gate;
        std::promise<void> finished;
        // Set on the application's thread only.
        bool delivered = false;
    };
    template <typename Result>
    struct Job : AnyJob {
        std::function<Result(WorkControl&)> work;
        std::function<void(Result)> done;
        std::optional<Result> result;

        // On the application's thread, once the work ended: hands over its result, once, unless the
        // work was cancelled (a newer one replaced it).
        void deliver()
        {
            if (delivered || control.cancelled() || !result)
                return;
            delivered = true;
            done(std::move(*result));
        }
    };

    std::shared_ptr<char> alive_ = std::make_shared<char>();
    std::weak_ptr<AnyJob> current_;
    std::function<void()> gate_;
};

} // namespace tq
