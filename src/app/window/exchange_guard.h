#pragma once
#include <QObject>

namespace karvelon::app {

// Counts the blocking dialogues in progress (a block transfer, a notice waiting for "Закрыть",
// a modal question). While one runs, the window lets events through to keep painting, so
// everything that would start another exchange, or close the window under it, has to be
// refused until the count is back to zero.
class ExchangeGuard final : public QObject {
    Q_OBJECT
public:
    bool busy() const { return depth_ > 0; }

    // Held for the length of one blocking dialogue.
    class Scope {
    public:
        explicit Scope(ExchangeGuard& g) : g_(g) { g_.enter(); }
        ~Scope() { g_.leave(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ExchangeGuard& g_;
    };

    void enter() {
        if (depth_++ == 0) Q_EMIT changed();
    }
    void leave() {
        if (--depth_ == 0) Q_EMIT changed();
    }

Q_SIGNALS:
    // busy() flipped.
    void changed();

private:
    int depth_ = 0;
};

}  // namespace karvelon::app
