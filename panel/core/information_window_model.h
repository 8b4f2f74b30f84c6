#pragma once
// The information window as a model: whether it shows, the lines of its memo, and the requests to
// bring it to the front. Its window follows the changes it is told of.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::panel {

inline constexpr char kInformationCaption[] = "Informacje";

// What "&Zapisz..." writes: every line followed by CR LF, as UTF-8.
std::string memoFileText(const std::vector<std::string>& lines);

class InformationWindowModel {
public:
    enum class Change { Visibility, Lines, Raised };
    using Listener = std::function<void(Change change)>;

    bool visible() const { return visible_; }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    const std::vector<std::string>& lines() const { return lines_; }
    void setLines(const std::deque<std::string>& lines) {
        lines_.assign(lines.begin(), lines.end());
        tell(Change::Lines);
    }
    // The memo's whole content: lines end at CR LF or LF; a final line end starts no further line.
    void setText(std::string_view text);
    // "Wyczyść": the memo empties; the order reports it was filled from stay.
    void clearText() {
        lines_.clear();
        tell(Change::Lines);
    }

    // Bring the window to the front; counted, so a test sees each request.
    void raise() {
        ++raises_;
        tell(Change::Raised);
    }
    std::size_t raises() const { return raises_; }

    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    void setVisible(bool visible) {
        if (visible_ == visible) return;
        visible_ = visible;
        tell(Change::Visibility);
    }
    void tell(Change change) const {
        if (listener_) listener_(change);
    }

    bool visible_ = false;
    std::vector<std::string> lines_;
    std::size_t raises_ = 0;
    Listener listener_;
};

}  // namespace zelvo::panel
