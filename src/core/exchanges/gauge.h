#pragma once
#include <functional>

namespace karvelon {

// The progress gauge of the block transfers (Gauge1): shown with its range when a transfer
// starts, moved on block by block, hidden at the end. The window repaints it from onChange;
// the command line may print it.
class Gauge {
public:
    void show(int max) {
        visible_ = true;
        max_ = max;
        position_ = 0;
        changed();
    }
    void setPosition(int position) {
        position_ = position;
        changed();
    }
    void hide() {
        if (!visible_) return;
        visible_ = false;
        changed();
    }

    bool visible() const { return visible_; }
    int position() const { return position_; }
    int max() const { return max_; }

    std::function<void(const Gauge&)> onChange;

private:
    void changed() {
        if (onChange) onChange(*this);
    }

    bool visible_ = false;
    int position_ = 0;
    int max_ = 24;
};

}  // namespace karvelon
