/*
 * Provides a read-only, tinted text view that counts the lines it adds. addLine appends one
 * paragraph per line, and lines_ lets the first line reuse the empty paragraph a document starts
 * with. showNotes and showLines rebuild the view from lists. showDocument builds a coloured
 * formula in a separate document and swaps it in.
 */
#include "wizard/ui/rich_edit.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "wizard/ui/colours.h"

namespace zelvo::wizard::ui {

namespace {

QTextCharFormat styled(FontStyle style) {
    QTextCharFormat format;
    format.setFontWeight(isBold(style) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(isItalic(style));
    return format;
}

// UTF-8 continuation bytes have the form 10xxxxxx, so masking the top two bits and comparing with
// 0x80 matches 0x80 to 0xBF.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    QPalette p = palette();
    p.setColor(QPalette::Base, clInfoBk);
    p.setColor(QPalette::Window, clInfoBk);
    p.setColor(QPalette::Text, clBlack);
    setPalette(p);
    setAutoFillBackground(true);
}

// Switches to a fixed-width, non-wrapping look with both scroll bars always shown and a 20-pixel
// left viewport margin.
void RichEdit::setFormulaLook() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(10);
    setFont(font);
    document()->setDefaultFont(font);
    setLineWrapMode(QTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setViewportMargins(20, 0, 0, 0);
}

void RichEdit::clearLines() {
    clear();
    lines_ = 0;
}

QTextBlock RichEdit::addLine(const QString& text, const QTextCharFormat& format) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // the first line goes into the paragraph every document has
    if (lines_ > 0) cursor.insertBlock();
    cursor.insertText(text, format);
    ++lines_;
    // Returns the new line's block so callers such as ParagraphFormat can format it.
    return cursor.block();
}

QTextBlock RichEdit::appendStyledLine(const QString& text, FontStyle style, int pointSize) {
    QTextCharFormat format = styled(style);
    // A point size of 0 or less keeps the default size.
    if (pointSize > 0) format.setFontPointSize(pointSize);
    return addLine(text, format);
}

void RichEdit::showDocument(const AflDocument& document) {
    // Filled apart from the editor: a document on screen lays out again at every run inserted,
    // which makes a long formula take seconds instead of a fraction of one.
    auto* shown = new QTextDocument(this);
    shown->setUndoRedoEnabled(false);
    shown->setDefaultFont(font());
    shown->setDocumentMargin(this->document()->documentMargin());
    const std::string& t = document.text();
    const std::vector<Rgb>& colours = document.colours();
    const std::size_t n = t.size();
    QTextCursor cursor(shown);
    cursor.beginEditBlock();
    std::size_t i = 0;
    while (i < n) {
        if (t[i] == '\r' || t[i] == '\n') {
            cursor.insertBlock();
            // CR LF counts as one break, and a lone CR or LF as one each: "a\r\nb" gives two
            // paragraphs, "a\r\rb" three.
            i += (t[i] == '\r' && i + 1 < n && t[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        // Colours and styles are read per byte index, so colours needs an entry for every byte of
        // the text.
        const Rgb colour = colours[i];
        const FontStyle style = document.styleAt(static_cast<int>(i));
        std::size_t j = i + 1;
        // A run stops at a line break or at the first byte whose colour or style differs.
        while (j < n && t[j] != '\r' && t[j] != '\n' && colours[j] == colour &&
               document.styleAt(static_cast<int>(j)) == style)
            ++j;
        // a run never ends inside a character
        while (j < n && continuationByte(t[j])) ++j;
        QTextCharFormat format = styled(style);
        format.setForeground(QColor::fromRgb(colour));
        // Each run is decoded on its own; extending it past continuation bytes keeps a multi-byte
        // character whole.
        cursor.insertText(QString::fromUtf8(t.data() + i, static_cast<qsizetype>(j - i)), format);
        i = j;
    }
    cursor.endEditBlock();
    // the editor deletes the document it owned before
    setDocument(shown);
    // The count comes from the document, not from the blocks inserted here.
    lines_ = document.lineCount();
}

void RichEdit::showNotes(const NotesDocument& notes) {
    clearLines();
    for (const NoteLine& line : notes.lines())
        appendStyledLine(QString::fromStdString(line.text), line.style, line.pointSize);
}

void RichEdit::showLines(const std::vector<std::string>& lines) {
    clearLines();
    for (const std::string& line : lines) addLine(QString::fromStdString(line));
}

}  // namespace zelvo::wizard::ui
