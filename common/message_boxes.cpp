/*
 * Turns a BoxRequest into a QMessageBox or, for tests, records it and answers from a queue. The
 * icon switch and the kButtons table translate between this interface and Qt's, in both directions
 * through the same table, so a button missing from kButtons can be neither offered nor answered. A
 * modal request runs exec() and maps its result back; a non-modal one is shown and answered with
 * None at once.
 */
#include "common/message_boxes.h"

#include <QMessageBox>

namespace zelvo::common {

namespace {

QMessageBox::Icon qtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Information: return QMessageBox::Information;
    case BoxIcon::Warning: return QMessageBox::Warning;
    case BoxIcon::Critical: return QMessageBox::Critical;
    case BoxIcon::Question: return QMessageBox::Question;
    case BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

constexpr struct {
    BoxButton ours;
    QMessageBox::StandardButton qt;
} kButtons[] = {
    {BoxButton::Ok, QMessageBox::Ok},
    {BoxButton::Yes, QMessageBox::Yes},
    {BoxButton::No, QMessageBox::No},
    {BoxButton::Cancel, QMessageBox::Cancel},
};

// ORs the Qt button of each set bit: Yes|No (6) gives Qt's Yes|No. A mask with none of the four
// bits, such as 0, still gets Ok, so the box has a button to close it.
QMessageBox::StandardButtons qtButtons(unsigned buttons) {
    QMessageBox::StandardButtons result;
    for (const auto& b : kButtons)
        if (buttons & static_cast<unsigned>(b.ours)) result |= b.qt;
    return result ? result : QMessageBox::StandardButtons(QMessageBox::Ok);
}

// Any Qt answer without an entry in kButtons comes back as BoxButton::None.
BoxButton ourButton(int qtAnswer) {
    for (const auto& b : kButtons)
        if (qtAnswer == b.qt) return b.ours;
    return BoxButton::None;
}

}  // namespace

BoxButton QtMessageBoxes::show(const BoxRequest& request) {
    QString text = request.text;
    // Only CR LF pairs are rewritten, so both kinds of break reach Qt as LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (request.modal) {
        QMessageBox box(qtIcon(request.icon), request.caption, text, qtButtons(request.buttons),
                        request.owner);
        return ourButton(box.exec());
    }
    // owned by its owner window until it closes and deletes itself
    auto* box = new QMessageBox(qtIcon(request.icon), request.caption, text,
                                qtButtons(request.buttons), request.owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    return BoxButton::None;
}

BoxButton RecordingMessageBoxes::show(const BoxRequest& request) {
    shown_.push_back(request);
    // A non-modal box takes no answer from the queue, so queued answers stay for the modal ones.
    if (!request.modal) return BoxButton::None;
    if (!answers_.empty()) {
        const BoxButton answer = answers_.front();
        answers_.erase(answers_.begin());
        return answer;
    }
    if (unexpected_) unexpected_(request);
    // The fallback is the lowest offered bit from Ok to Cancel: Yes|No (6) answers Yes; a mask
    // with none of them answers Ok.
    for (unsigned bit = 1; bit <= static_cast<unsigned>(BoxButton::Cancel); bit <<= 1)
        if (request.buttons & bit) return static_cast<BoxButton>(bit);
    return BoxButton::Ok;
}

}  // namespace zelvo::common
