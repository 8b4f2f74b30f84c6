#pragma once
// The alert window as a model: its text and whether it shows. The KIV handler raises
// and closes it; the user closes it too. Its window follows the changes it is told of.
#include <functional>
#include <string>
#include <string_view>

namespace zelvo::panel {

class AlertWindowModel {
public:
    using Listener = std::function<void()>;

    const std::string& text() const { return text_; }
    void setText(std::string_view text) {
        if (text_ == text) return;
        text_ = text;
        tell();
    }

    bool visible() const { return visible_; }
    // Shown again on every error line, also when it already shows.
    void show() {
        visible_ = true;
        tell();
    }
    void hide() {
        if (!visible_) return;
        visible_ = false;
        tell();
    }

    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    void tell() const {
        if (listener_) listener_();
    }

    std::string text_;
    bool visible_ = false;
    Listener listener_;
};

}  // namespace zelvo::panel
