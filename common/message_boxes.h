#pragma once
// Message boxes behind a small interface, so a program's logic asks for a box and a test answers
// it. Boxes that can be raised while a command line, a connect or a disconnect is handled must be
// non-modal: a modal box runs a nested event loop, and the next lines would be read and handled
// inside the current handler.
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace zelvo::common {

enum class BoxIcon { None, Information, Warning, Critical, Question };

// The buttons a box offers, and the one the user chose.
enum class BoxButton : unsigned { None = 0, Ok = 1, Yes = 2, No = 4, Cancel = 8 };

constexpr unsigned operator|(BoxButton a, BoxButton b) {
    return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}
constexpr unsigned operator|(unsigned a, BoxButton b) { return a | static_cast<unsigned>(b); }

struct BoxRequest {
    QString caption;
    // The text as the system words it; CR LF and LF both break lines.
    QString text;
    BoxIcon icon = BoxIcon::None;
    unsigned buttons = static_cast<unsigned>(BoxButton::Ok);
    // Modal: show() waits for the user and answers the button chosen. Only menus and buttons
    // may ask for one. Non-modal: show() returns at once with BoxButton::None.
    bool modal = false;
    // The window the box belongs to (it stays above it); nullptr for none.
    QWidget* owner = nullptr;
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual BoxButton show(const BoxRequest& request) = 0;
};

// QMessageBox. A non-modal box deletes itself when it is closed.
class QtMessageBoxes final : public MessageBoxes {
public:
    BoxButton show(const BoxRequest& request) override;
};

// For tests: keeps every request and answers modal ones from a queue of answers (the first
// offered button when the queue is empty), non-modal ones with BoxButton::None.
class RecordingMessageBoxes final : public MessageBoxes {
public:
    BoxButton show(const BoxRequest& request) override;

    void answerNext(BoxButton button) { answers_.push_back(button); }
    // Called for every modal box no answer was queued for, before it is answered as above: a
    // test that scripts its boxes fails there.
    void onUnexpected(std::function<void(const BoxRequest&)> report) { unexpected_ = std::move(report); }
    const std::vector<BoxRequest>& shown() const { return shown_; }
    bool allAnswered() const { return answers_.empty(); }
    void clear() { shown_.clear(); }

private:
    std::vector<BoxRequest> shown_;
    std::vector<BoxButton> answers_;
    std::function<void(const BoxRequest&)> unexpected_;
};

}  // namespace zelvo::common
