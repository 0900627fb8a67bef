// Property tweens: steps run one after another, tweeners inside a step run side by side.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/scene/easing.h"
#include "engine/scene/process_mode.h"
#include "engine/scene/signal.h"

namespace eng {

class Node;

namespace tween_detail {
inline double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
inline float lerp(float a, float b, double t) {
    return float(a + (b - a) * t);
}
inline Vec2 lerp(const Vec2& a, const Vec2& b, double t) {
    return a + (b - a) * float(t);
}
inline Vec3 lerp(const Vec3& a, const Vec3& b, double t) {
    return a + (b - a) * float(t);
}
inline Color lerp(const Color& a, const Color& b, double t) {
    return a.lerp(b, float(t));
}
}  // namespace tween_detail

// One unit of work inside a step. Advances with the tween's clock.
class Tweener {
  public:
    virtual ~Tweener() = default;
    Tweener& set_delay(double seconds) {
        delay_ = seconds > 0 ? seconds : 0;
        return *this;
    }
    Tweener& set_trans(Trans t) {
        trans_ = t;
        return *this;
    }
    Tweener& set_ease(Ease e) {
        ease_ = e;
        return *this;
    }

    // Internal: called by Tween.
    void reset() {
        elapsed_ = 0;
        started_ = false;
        finished_ = false;
    }
    // Returns the time left over after finishing (0 while still running).
    double advance(double dt);
    bool finished() const { return finished_; }

  protected:
    virtual double duration() const = 0;
    virtual void apply(double progress) = 0;  // eased progress in [0,1] (may overshoot)
    virtual void start() {}
    virtual void finish() {}

    Trans trans_ = Trans::Linear;
    Ease ease_ = Ease::InOut;
    friend class Tween;

  private:
    double delay_ = 0;
    double elapsed_ = 0;
    bool started_ = false;
    bool finished_ = false;
};

template <class T>
class PropertyTweener : public Tweener {
  public:
    PropertyTweener(std::function<void(T)> setter, T from, T to, double duration)
        : setter_(std::move(setter)), from_(from), to_(to), duration_(duration > 0 ? duration : 0) {}

  protected:
    double duration() const override { return duration_; }
    void apply(double p) override {
        if (setter_) setter_(tween_detail::lerp(from_, to_, p));
    }

  private:
    std::function<void(T)> setter_;
    T from_, to_;
    double duration_;
};

class IntervalTweener : public Tweener {
  public:
    explicit IntervalTweener(double seconds) : duration_(seconds > 0 ? seconds : 0) {}

  protected:
    double duration() const override { return duration_; }
    void apply(double) override {}

  private:
    double duration_;
};

class CallbackTweener : public Tweener {
  public:
    explicit CallbackTweener(std::function<void()> fn) : fn_(std::move(fn)) {}

  protected:
    double duration() const override { return 0; }
    void apply(double) override {}
    void finish() override {
        if (fn_) fn_();
    }

  private:
    std::function<void()> fn_;
};

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    // How the tween follows the pause flag: as its owner node, never stopping, or stopping while paused.
    enum class PauseMode { Bound, Process, Stop };

    Tween(const Node* owner);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Appends a tweener: in a new step, or in the last step after parallel() / with set_parallel(true).
    template <class T, class F>
    PropertyTweener<T>& tween_property(F&& setter, T from, std::type_identity_t<T> to, double duration) {
        auto tw = std::make_unique<PropertyTweener<T>>(std::function<void(T)>(std::forward<F>(setter)), from,
                                                       to, duration);
        tw->set_trans(default_trans_);
        tw->set_ease(default_ease_);
        return static_cast<PropertyTweener<T>&>(append(std::move(tw)));
    }
    IntervalTweener& tween_interval(double seconds);
    CallbackTweener& tween_callback(std::function<void()> fn);

    Tween& parallel();                    // the next tweener joins the last step
    Tween& chain();                       // the next tweener starts a new step (undoes set_parallel)
    Tween& set_parallel(bool on = true);  // every following tweener joins the last step
    Tween& set_trans(Trans t);            // default for tweeners appended afterwards
    Tween& set_ease(Ease e);
    Tween& set_loops(int loops = 0);  // 0 = endless; 1 = once (default)
    Tween& set_speed_scale(double s);
    Tween& set_pause_mode(PauseMode m);
    Tween& set_ignore_time_scale(bool on = true);  // advance by real frame time

    void kill();  // stops at once; no finished signal; removed by the tree
    void pause();
    void play();
    bool is_running() const;  // has work left, not killed, not paused by pause()
    bool is_valid() const { return !killed_ && !done_; }
    int loops_done() const { return loops_done_; }
    const Node* owner() const { return owner_; }
    bool owner_alive() const;  // false once the owner is freed or queued for freeing
    PauseMode pause_mode() const { return pause_mode_; }
    bool ignores_time_scale() const { return ignore_time_scale_; }

    // A handle that expires when the tree drops the finished or killed tween.
    std::weak_ptr<Tween> handle() { return weak_from_this(); }

    Signal<> finished;
    Signal<int> loop_finished;  // loop index, after each full pass when looping
    Signal<int> step_finished;  // step index

    // Internal: the tree calls this once per frame with the time the tween should advance.
    // Returns false when the tween is over (finished, killed or owner freed).
    bool advance(double dt);

  private:
    Tweener& append(std::unique_ptr<Tweener> tw);

    const Node* owner_;
    std::weak_ptr<void> owner_life_;
    bool has_owner_;
    std::vector<std::vector<std::unique_ptr<Tweener>>> steps_;
    size_t current_ = 0;
    bool join_next_ = false;
    bool parallel_all_ = false;
    Trans default_trans_ = Trans::Linear;
    Ease default_ease_ = Ease::InOut;
    int loops_ = 1;
    int loops_done_ = 0;
    double speed_ = 1.0;
    PauseMode pause_mode_ = PauseMode::Bound;
    bool ignore_time_scale_ = false;
    bool killed_ = false;
    bool paused_ = false;
    bool done_ = false;
    bool started_ = false;
};

}  // namespace eng
