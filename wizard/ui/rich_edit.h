#pragma once
// A read-only rich-text editor of the wizard, kept as lines: the coloured formulas, the notes and
// the about box's text. Lines are added at the end; the line count is kept apart from the
// document, which cannot tell an empty editor from one with an empty line.
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextEdit>
#include <string>
#include <vector>

#include "wizard/core/afl_document.h"
#include "wizard/core/notes_document.h"

namespace zelvo::wizard::ui {

class RichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);

    // The look of the three formula editors: Courier New 10 pt, black on clInfoBk, no wrapping,
    // both scroll bars always shown, a left margin of 20 pixels.
    void setFormulaLook();

    void clearLines();
    int lineCount() const { return lines_; }
    // Appends `text` (no line break in it) as the last line and answers its paragraph.
    QTextBlock addLine(const QString& text, const QTextCharFormat& format = QTextCharFormat());
    // The same, in a font style and a size in points (0: the editor's own size).
    QTextBlock appendStyledLine(const QString& text, FontStyle style, int pointSize);

    // The document's characters (UTF-8) in their colours and styles, run by run inside one edit
    // block.
    void showDocument(const AflDocument& document);
    void showNotes(const NotesDocument& notes);
    void showLines(const std::vector<std::string>& lines);

private:
    int lines_ = 0;
};

}  // namespace zelvo::wizard::ui
