/*
 * Builds the about dialog at a fixed size in the centre of the primary screen, with a logo, three
 * captions and a read-only rich-text box. The box's text is not set at construction. showEvent
 * calls FormShow, which clears the box and writes every line again before the base event runs, so
 * each showing starts from empty. A local ParagraphFormat carries the alignment, indents and
 * bullet list from one added line to the next.
 */
#include "wizard/ui/tfm_info.h"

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
        // Worked through setIndents(10, -10): the margin is max(0, 0) = 0 and the text indent is
        // 10, so a first line starts 10 in and the rest sit at the margin. setIndents(0, 10) gives
        // a margin of 10 and an indent of -10, which makes a hanging paragraph.
        format_.setLeftMargin(std::max(0, firstLine + left));
        format_.setTextIndent(firstLine - std::max(0, firstLine + left));
    }
    void setBullets(bool on) {
        // Forgetting the list means the next bulleted line starts a new list instead of joining
        // the last one.
        bullets_ = on;
        list_ = nullptr;
    }
    // Gives `block` the paragraph format and, under bullets, a place in the one list.
    void apply(const QTextBlock& block) {
        QTextCursor cursor(block);
        cursor.setBlockFormat(format_);
        if (!bullets_) return;
        // The first bulleted block creates the disc list, which takes that block in; each later
        // block is added to the same list.
        if (list_ == nullptr) {
            QTextListFormat bullets;
            bullets.setStyle(QTextListFormat::ListDisc);
            list_ = cursor.createList(bullets);
        } else {
            list_->add(block);
        }
    }
    void addLine(const QString& text) { apply(edit_.addLine(text)); }

private:
    RichEdit& edit_;
    QTextBlockFormat format_;
    bool bullets_ = false;
    QTextList* list_ = nullptr;
};

}  // namespace

TfmInfo::TfmInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmInfo"));
    setWindowTitle(QStringLiteral("O programie"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    setFixedSize(523, 324);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Centred once here, after setFixedSize, so rect() already has the final size; with no screen
    // the default position stays.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(24, 24, 63, 65);
    Image1->setPixmap(QPixmap(QStringLiteral(":/wizard/zelvo_logo.png")));
    StaticText1 = new QLabel(QStringLiteral("Edytor zelvoABKreator"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(8, 104, 130, 18);
    // The author's text is taken with its length, so it needs no terminating zero.
    StaticText2 = new QLabel(QString::fromUtf8(kProgramAuthor.data(), static_cast<qsizetype>(kProgramAuthor.size())), this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setGeometry(8, 128, 130, 18);
    // no contact address
    StaticText3 = new QLabel(this);
    StaticText3->setObjectName(QStringLiteral("StaticText3"));
    StaticText3->setGeometry(8, 152, 130, 18);
    reInfo = new RichEdit(this);
    reInfo->setObjectName(QStringLiteral("reInfo"));
    // Right-aligned with an 8 pixel margin: 523 - 373 - 8 = 142 is its left edge, and the button
    // below uses 523 - 8 - 90 = 425 the same way.
    reInfo->setGeometry(width() - 373 - 8, 8, 373, 268);
    reInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Button1 = new QPushButton(QStringLiteral("&Zamknij"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(width() - 8 - 90, 288, 90, 26);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmInfo::showEvent(QShowEvent* event) {
    // The text is rebuilt before the base show, so the box appears with its lines already in
    // place.
    FormShow();
    QDialog::showEvent(event);
}

void TfmInfo::FormShow() {
    reInfo->clearLines();
    ParagraphFormat paragraph(*reInfo);
    const QTextBlock first = reInfo->appendStyledLine(
        QStringLiteral("Edytor skryptu AFL Amibrokera do współpracy z pluginem zelvoAB."), FontStyle::bold, 9);
    paragraph.setAlignment(Qt::AlignHCenter);
    // The title line gets a block format with centring only, since the indents are set after it.
    paragraph.apply(first);
    paragraph.addLine(QString());
    // From here each paragraph's first line starts 10 in and its wrapped lines return to the
    // margin; they stay centred until the alignment turns left.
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
    // All six points below join one disc list, which the first of them starts.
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
