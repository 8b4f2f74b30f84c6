/*
 * Builds the about dialog at fixed pixel places and refills its text every time it is shown. The
 * constructor sets the size, the font, the labels, the text view and the close button. showEvent
 * calls fillText before the base show, which clears the view and writes every line again. fillText
 * writes through a local ParagraphFormat that keeps the alignment, indents and bullet state each
 * following line takes, so the order of its setter calls decides how each paragraph looks.
 */
#include "wizard/ui/about_box.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextList>

#include "wizard/core/program_info.h"
#include "wizard/ui/rich_edit.h"

namespace zelvo::wizard::ui {

namespace {

// The paragraph the lines added from now on take: its alignment, indents and list.
class ParagraphFormat {
public:
    explicit ParagraphFormat(RichEdit& edit) : edit_(edit) {}

    void setAlignment(Qt::Alignment alignment) { format_.setAlignment(alignment); }
    // Indents as the first line's and the other lines' offsets from the margin.
    void setIndents(int firstLine, int left) {
        // Wrapped lines sit at firstLine + left, never below 0, and the text indent puts the first
        // line back at firstLine: setIndents(10, -10) gives left margin 0 and text indent 10, so a
        // paragraph starts 10 in and its wrapped lines start at the margin.
        format_.setLeftMargin(std::max(0, firstLine + left));
        format_.setTextIndent(firstLine - std::max(0, firstLine + left));
    }
    // Dropping the list means the next bulleted line starts a new list instead of joining the
    // earlier one, so turning bullets off and on again gives two separate lists.
    void setBullets(bool on) {
        bullets_ = on;
        list_ = nullptr;
    }
    // Gives `block` the paragraph format and, under bullets, a place in the one list.
    void apply(const QTextBlock& block) {
        QTextCursor cursor(block);
        cursor.setBlockFormat(format_);
        if (!bullets_) return;
        // The first bulleted block creates the disc list from its cursor, and later blocks are
        // added to that same list.
        if (list_ == nullptr) {
            QTextListFormat bullets;
            bullets.setStyle(QTextListFormat::ListDisc);
            list_ = cursor.createList(bullets);
        } else {
            list_->add(block);
        }
    }
    // RichEdit::addLine returns the block it just inserted, so the format lands on exactly that
    // line.
    void addLine(const QString& text) { apply(edit_.addLine(text)); }

private:
    RichEdit& edit_;
    QTextBlockFormat format_;
    bool bullets_ = false;
    // The list belongs to the text document; the pointer is used only during one fillText call,
    // whose clearLines runs first.
    QTextList* list_ = nullptr;
};

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmInfo"));
    setWindowTitle(QStringLiteral("O programie"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    // The size is fixed before any width() call below, so those calls see 523.
    setFixedSize(523, 324);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Centres the box on the primary screen's free area; with no screen the box keeps its default
    // place.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setGeometry(24, 24, 63, 65);
    logo->setPixmap(QPixmap(QStringLiteral(":/wizard/zelvo_logo.png")));
    programName = new QLabel(QStringLiteral("Edytor zelvoABKreator"), this);
    programName->setObjectName(QStringLiteral("StaticText1"));
    programName->setGeometry(8, 104, 130, 18);
    author = new QLabel(QString::fromUtf8(kProgramAuthor.data(), static_cast<qsizetype>(kProgramAuthor.size())), this);
    author->setObjectName(QStringLiteral("StaticText2"));
    author->setGeometry(8, 128, 130, 18);
    // no contact address
    contact = new QLabel(this);
    contact->setObjectName(QStringLiteral("StaticText3"));
    contact->setGeometry(8, 152, 130, 18);
    infoText = new RichEdit(this);
    infoText->setObjectName(QStringLiteral("reInfo"));
    // 523 - 373 - 8 = 142, so the text view ends 8 pixels from the right edge.
    infoText->setGeometry(width() - 373 - 8, 8, 373, 268);
    infoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    closeButton = new QPushButton(QStringLiteral("&Zamknij"), this);
    closeButton->setObjectName(QStringLiteral("Button1"));
    // 523 - 8 - 90 = 425 puts the button's right edge 8 pixels in, below the text view, which ends
    // at y 276.
    closeButton->setGeometry(width() - 8 - 90, 288, 90, 26);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::showEvent(QShowEvent* event) {
    // Filling before the base show means the first paint already shows the text.
    fillText();
    QDialog::showEvent(event);
}

void AboutBox::fillText() {
    // Resets the line count as well, so the first line reuses the document's empty paragraph
    // instead of leaving a blank one on top.
    infoText->clearLines();
    ParagraphFormat paragraph(*infoText);
    const QTextBlock first = infoText->appendStyledLine(
        QStringLiteral("Edytor skryptu AFL Amibrokera do współpracy z pluginem zelvoAB."), FontStyle::bold, 9);
    paragraph.setAlignment(Qt::AlignHCenter);
    // The title bypasses ParagraphFormat, so it gets the centred format through apply.
    paragraph.apply(first);
    paragraph.addLine(QString());
    // A first-line indent of 10 with wrapped lines back at the margin; centred alignment still
    // applies until it is changed.
    paragraph.setIndents(10, -10);
    paragraph.addLine(QStringLiteral("Edytor \"obudowuje\" oryginalny kod AFL aby przystosować go do automatycznego "
                                     "tradingu za pomocą funkcji plugina \"zelvoAB\"."));
    paragraph.addLine(QString());
    paragraph.addLine(QStringLiteral("Działanie edytora zostało przystosowane do Amibrokera ver. 5.30."));
    paragraph.addLine(QString());
    paragraph.addLine(QString());
    paragraph.setAlignment(Qt::AlignLeft);
    paragraph.addLine(QStringLiteral(
        "Użytkownik korzystając z edytora powinien pamiętać o następujących zaleceniach i ograniczeniach:"));
    // Each advice line below joins one disc list.
    paragraph.setBullets(true);
    for (const char* advice : {
             "Oryginalny skrypt poddawany edycji powinien być wcześniej sprawdzony i przetestowany w Amibrokerze pod "
             "względem formalnej i logicznej poprawności.",
             "Oryginalny kod musi zawierać definicje sygnałów BUY i SELL.",
             "Edytor nie obsługuje sygnałów COVER i SHORT.",
             "Wynikowy kod może być zubożony o funkcje kolidujące z ustawionymi opcjami w edytorze.",
             "Edytor nie posiada żadnych mechanizmów sprawdzających czy wynikowy skrypt jest w pełni poprawny pod "
             "względem składniowym i logicznym.",
             "Po wygenerowaniu wynikowego kodu AFL, należy sprawdzić jego poprawność i funkcjonalność w bezpiecznych "
             "testach beztransakcyjnych.",
         })
        paragraph.addLine(QString::fromUtf8(advice));
    paragraph.setBullets(false);
}

}  // namespace zelvo::wizard::ui
