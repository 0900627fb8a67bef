/*
 * Moves tweens forward by frame time. Tween::advance hands dt to each unfinished tweener of the
 * current step; once all of them are done, the unspent time goes to the next step within the same
 * call, so short steps don't lose time to frame boundaries. Signals and tweener callbacks run in
 * the middle of this and may kill the tween, free its owner or append work, which is why those
 * states are checked again after each of them.
 */
#include "engine/scene/tween.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace eng {

// With a delay of 0.5 and a duration of 1, reaching elapsed_ = 1.75 gives t = 1.25, so the tweener
// finishes and returns 0.25.
double Tweener::advance(double dt) {
    if (finished_) return dt;
    elapsed_ += dt;
    if (elapsed_ < delay_) return 0;
    if (!started_) {
        started_ = true;
        start();
    }
    double t = elapsed_ - delay_;
    double d = duration();
    // The tolerance absorbs the rounding of summed frame times (ten frames of 0.1 s make 0.9999...).
    if (t < d - 1e-9) {
        apply(easing::apply(trans_, ease_, t / d));
        return 0;
    }
    // Ends on exactly 1.0, since the last frame rarely lands on the end by itself.
    apply(easing::apply(trans_, ease_, 1.0));
    finished_ = true;
    finish();
    return t > d ? t - d : 0;
}

Tween::Tween(const Node* owner)
    : owner_(owner), owner_life_(node_lifetime(owner)), has_owner_(owner != nullptr) {}

Tweener& Tween::append(std::unique_ptr<Tweener> tw) {
    // Taken before the move empties tw. When steps_ is empty even a joining tweener opens a new
    // step.
    Tweener& ref = *tw;
    if ((join_next_ || parallel_all_) && !steps_.empty())
        steps_.back().push_back(std::move(tw));
    else
        steps_.emplace_back().push_back(std::move(tw));
    join_next_ = false;
    return ref;
}

IntervalTweener& Tween::tween_interval(double seconds) {
    return static_cast<IntervalTweener&>(append(std::make_unique<IntervalTweener>(seconds)));
}

CallbackTweener& Tween::tween_callback(std::function<void()> fn) {
    return static_cast<CallbackTweener&>(append(std::make_unique<CallbackTweener>(std::move(fn))));
}

Tween& Tween::parallel() {
    join_next_ = true;
    return *this;
}

Tween& Tween::chain() {
    join_next_ = false;
    parallel_all_ = false;
    return *this;
}

Tween& Tween::set_parallel(bool on) {
    parallel_all_ = on;
    return *this;
}

Tween& Tween::set_trans(Trans t) {
    default_trans_ = t;
    return *this;
}

Tween& Tween::set_ease(Ease e) {
    default_ease_ = e;
    return *this;
}

Tween& Tween::set_loops(int loops) {
    loops_ = loops < 0 ? 1 : loops;
    return *this;
}

// Zero, negative and NaN scales all become 0, which stops the clock without ending the tween.
Tween& Tween::set_speed_scale(double s) {
    speed_ = s > 0 ? s : 0;
    return *this;
}

Tween& Tween::set_pause_mode(PauseMode m) {
    pause_mode_ = m;
    return *this;
}

Tween& Tween::set_ignore_time_scale(bool on) {
    ignore_time_scale_ = on;
    return *this;
}

void Tween::kill() {
    killed_ = true;
}

void Tween::pause() {
    paused_ = true;
}

void Tween::play() {
    paused_ = false;
}

bool Tween::is_running() const {
    return !killed_ && !done_ && !paused_ && owner_alive();
}

bool Tween::owner_alive() const {
    // owner_ is a raw pointer, so the lifetime token must be tested before it is dereferenced.
    return !has_owner_ || (!owner_life_.expired() && !owner_->is_queued_for_deletion());
}

bool Tween::advance(double dt) {
    if (killed_ || done_) return false;
    if (!owner_alive()) {
        killed_ = true;
        return false;
    }
    if (paused_) return true;
    // Written this way round so that NaN becomes 0 as well.
    if (!(dt > 0)) dt = 0;
    dt *= speed_;
    started_ = true;
    double pass_start = dt;
    while (true) {
        if (steps_.empty()) {
            done_ = true;
            finished.emit();
            return false;
        }
        // Index loops: a callback may append tweeners to this very step.
        bool all_done = true;
        double leftover = dt;
        for (size_t i = 0; i < steps_[current_].size(); ++i) {
            // Refers to the heap object, so it stays valid when a callback makes the vectors
            // reallocate.
            Tweener& tw = *steps_[current_][i];
            if (tw.finished()) continue;
            double left = tw.advance(dt);
            if (killed_ || !owner_alive()) return false;
            if (!tw.finished())
                all_done = false;
            else
                leftover = std::min(leftover, left);
        }
        if (!all_done) return true;
        dt = leftover;
        step_finished.emit(int(current_));
        if (killed_ || !owner_alive()) return false;
        if (++current_ < steps_.size()) continue;
        ++loops_done_;
        if (loops_ != 0 && loops_done_ >= loops_) {
            done_ = true;
            finished.emit();
            return false;
        }
        // With loops_ = 3 this emits 0 and 1; the third pass emits finished instead.
        loop_finished.emit(loops_done_ - 1);
        if (killed_ || !owner_alive()) return false;
        current_ = 0;
        for (auto& step : steps_)
            for (auto& tw : step) tw->reset();
        // A pass that took no time would loop forever within one frame: carry on next frame instead.
        if (dt >= pass_start) return true;
        pass_start = dt;
    }
}

}  // namespace eng
