// The answers' controls of pages 0 to 4: every change the user makes goes to the core, and the
// answers the core gives back are drawn, with the tabs, Next and the focus they ask for.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>

#include <functional>

#include "common/radio_group.h"
#include "wizard/ui/control_state.h"
#include "wizard/ui/decimal_input.h"
#include "wizard/ui/page_control.h"
#include "wizard/ui/rich_edit.h"
#include "wizard/ui/wizard_window.h"

namespace zelvo::wizard::ui {

namespace {

// Qt's three check states map onto the core's; anything neither Checked nor Unchecked (the partial
// state) is reported as grayed.
CheckState checkStateOf(const QCheckBox& box) {
    switch (box.checkState()) {
    case Qt::Checked: return CheckState::checked;
    case Qt::Unchecked: return CheckState::unchecked;
    default: return CheckState::grayed;
    }
}

// The box's state is written only when checkStateOf disagrees with the answer, so an unchanged box
// emits no stateChanged; enabled is written every time.
void showBox(QCheckBox& box, const BoxAnswer& answer) {
    // a grayed box goes back to its three states; an answered one only toggles
    box.setTristate(answer.grayed());
    if (checkStateOf(box) != answer.state) {
        if (answer.grayed())
            setGrayed(box);
        else
            setChecked(box, answer.checked());
    }
    box.setEnabled(answer.enabled);
}

// Serves the plain text edits and the number edits alike. The text is replaced only when it
// differs, so an answer that echoes what the user just typed does not reset the edit and move its
// cursor.
void showText(QLineEdit& edit, const TextAnswer& answer) {
    const QString text = QString::fromStdString(answer.text);
    if (edit.text() != text) edit.setText(text);
    // The red marking is touched only when it disagrees with the answer.
    if (isRed(edit) != answer.red) setRed(edit, answer.red);
    edit.setEnabled(answer.enabled);
}

}  // namespace

// Each table pairs a control with the Answers member it shows. showAnswers and answersShown walk
// these same tables, so a control left out here is neither sent to the core nor redrawn from it.
// The control pointers are read now, so the pages must already be built.
void WizardWindow::bindAnswers() {
    choices_ = {{tickerChoice, &Answers::ticker},
                {accountChoice, &Answers::account},
                {signalBarChoice, &Answers::signalBar},
                {intervalChoice, &Answers::interval},
                {positionModeChoice, &Answers::positionMode},
                {positionKindChoice, &Answers::positionKind},
                {orderKindChoice, &Answers::orderKind},
                {referenceChoice, &Answers::reference},
                {activationUnitChoice, &Answers::activationUnit}};
    boxes_ = {{commentsBox, &Answers::comments},
              {showSignalsBox, &Answers::showSignals},
              {refreshBox, &Answers::refresh},
              {reverseBox, &Answers::reverse},
              {oneOrderPerBarBox, &Answers::oneOrderPerBar},
              {activationBox, &Answers::activation},
              {pegBox, &Answers::peg}};
    texts_ = {{tickerNameEdit, &Answers::tickerName}, {accountNameEdit, &Answers::accountName}};
    numbers_ = {{otherPriceEdit, &Answers::otherPrice},
                {limitPriceEdit, &Answers::limitPrice},
                {deviationEdit, &Answers::deviation},
                {activationLimitEdit, &Answers::activationLimit}};
    counts_ = {{refreshSecondsSpin, &Answers::refreshSeconds},
               {intervalSecondsSpin, &Answers::intervalSeconds},
               {intervalTicksSpin, &Answers::intervalTicks},
               {positionCountSpin, &Answers::positionCount},
               {positionValueSpin, &Answers::positionValue}};

    // each change of the user's goes to the core, guarded; the changes the window draws do not
    const auto answer = [this](const std::function<AnswerUpdate()>& change) {
        // Changes made while showAnswers draws the core's answers come back through these signals;
        // they stop here instead of going round to the core again.
        if (showingAnswers_) return;
        // The change is called before guarded returns, so it can be taken by reference.
        guarded([this, &change] { showAnswers(change()); });
    };
    // Each lambda takes its own copy of the member pointer through an init-capture, since a
    // structured binding is not captured like a plain variable.
    for (const auto& [group, question] : choices_)
        connect(group, &common::RadioGroup::itemChanged, this, [this, answer, question = question](int item) {
            answer([&] { return core_.choose(question, item); });
        });
    for (const auto& [box, question] : boxes_)
        connect(box, &QCheckBox::stateChanged, this, [this, answer, box = box, question = question] {
            // Checked before setTristate below, because otherwise drawing a grayed box would run
            // it too and take away the box's third state.
            if (showingAnswers_) return;
            // a box that leaves the grayed state never returns to it by a click
            if (!isGrayed(*box)) box->setTristate(false);
            answer([&] { return core_.tick(question, checkStateOf(*box)); });
        });
    for (const auto& [edit, question] : texts_)
        connect(edit, &QLineEdit::textChanged, this, [this, answer, question = question](const QString& text) {
            answer([&] { return core_.type(question, text.toStdString()); });
        });
    for (const auto& [edit, question] : numbers_)
        connect(edit, &QLineEdit::textChanged, this, [this, answer, question = question](const QString& text) {
            // Number edits send both the raw text and the value readDecimal parses from it, so the
            // core can judge the text and use the number.
            answer([&] { return core_.typeNumber(question, text.toStdString(), readDecimal(text)); });
        });
    for (const auto& [spin, question] : counts_)
        connect(spin, &QSpinBox::valueChanged, this, [this, answer, question = question](int value) {
            answer([&] { return core_.setCount(question, value); });
        });
    // The standard interval list is not in any table: its index goes to the core as a count.
    // showAnswers and answersShown handle it by hand.
    connect(standardIntervalList, &QComboBox::currentIndexChanged, this,
            [this, answer](int item) { answer([&] { return core_.setCount(&Answers::standardInterval, item); }); });
    // the press comes before the click it leads to (the second press of a double click is one too)
    activationBox->installEventFilter(this);
}

// A press or double-click press on the activation box tells the core. The event still goes on to
// the base filter, so the click itself still happens.
bool WizardWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == activationBox &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        guarded([this] { core_.pressActivationBox(); });
    return QMainWindow::eventFilter(watched, event);
}

// The controls are drawn inside the quiet scope. The rollback restores showingAnswers_ even if
// drawing throws. Generation, tabs, Next and focus are handled after the scope ends.
void WizardWindow::showAnswers(const AnswerUpdate& update) {
    const RuleEffects& effects = update.rules;
    {
        // every change a control makes now is the core's own
        const QScopedValueRollback<bool> quiet(showingAnswers_, true);
        const Answers& answers = core_.answers();
        // the new kinds first: offering them clears the choice
        if (effects.orderKindsRebuilt) rebuildOrderKinds();
        for (const auto& [group, question] : choices_) {
            const ChoiceAnswer& answer = answers.*question;
            // The item is written only when it differs, and enabled is written every time.
            if (group->itemIndex() != answer.item) group->setItemIndex(answer.item);
            group->setEnabled(answer.enabled);
        }
        for (const auto& [box, question] : boxes_) showBox(*box, answers.*question);
        for (const auto& [edit, question] : texts_) showText(*edit, answers.*question);
        for (const auto& [edit, question] : numbers_) showText(*edit, answers.*question);
        for (const auto& [spin, question] : counts_) {
            const CountAnswer& answer = answers.*question;
            if (spin->value() != answer.value) spin->setValue(answer.value);
            spin->setEnabled(answer.enabled);
        }
        // The list takes the core's standardInterval value as its index.
        if (standardIntervalList->currentIndex() != answers.standardInterval.value)
            standardIntervalList->setCurrentIndex(answers.standardInterval.value);
        standardIntervalList->setEnabled(answers.standardInterval.enabled);
    }
    // The core dropped the generated formula. The editor is emptied, generation is offered again,
    // and save and export are shut off, since there is nothing left to write.
    if (update.generationDropped) {
        generatedEditor->clearLines();
        generateButton->setEnabled(true);
        saveFormulaButton->setEnabled(false);
        exportButton->setEnabled(false);
    }
    // A page number above kSummaryPage means no tabs are to be hidden.
    if (effects.hideTabsFrom <= kSummaryPage) hideTabsFrom(effects.hideTabsFrom);
    // effects.next is optional; when it is empty, Next keeps its current state.
    if (effects.next) nextButton->setEnabled(*effects.next);
    // The focus the core asks for only lands if the edit's page is the active one and the edit is
    // enabled (see focusOnPage).
    switch (effects.focus) {
    case Focus::tickerName: focusOnPage(tickerNameEdit, kGeneralPage); break;
    case Focus::accountName: focusOnPage(accountNameEdit, kGeneralPage); break;
    case Focus::limitPrice: focusOnPage(limitPriceEdit, kOrdersPage); break;
    case Focus::deviation: focusOnPage(deviationEdit, kOrdersPage); break;
    case Focus::activationLimit: focusOnPage(activationLimitEdit, kOrdersPage); break;
    case Focus::none: break;
    }
    // The tab bar is repainted so drawTab can show the new answers' effect on the tabs.
    stepTabs->tabBar()->update();
}

// With peg checked, only two order kinds are offered, the deviation edit is hidden, and the limit
// price edit drops to y 86, the place of the hidden edit. Without peg there are three kinds, the
// deviation edit is shown and the limit edit goes back to y 60.
void WizardWindow::rebuildOrderKinds() {
    if (core_.answers().peg.checked()) {
        orderKindChoice->setItems({QStringLiteral("Bez limitu"), QStringLiteral("Z limitem (zł/pkt.) ")});
        deviationEdit->hide();
        limitPriceEdit->move(limitPriceEdit->x(), 86);
    } else {
        orderKindChoice->setItems({QStringLiteral("PKC"), QStringLiteral("Z limitem (zł/pkt.) "),
                                   QStringLiteral("Z limitem (% odchylenia) ")});
        deviationEdit->show();
        limitPriceEdit->move(limitPriceEdit->x(), 60);
    }
}

// Focus is never forced onto another page or onto a disabled edit; the request is simply dropped.
void WizardWindow::focusOnPage(QLineEdit* edit, int page) {
    if (stepTabs->currentIndex() == page && edit->isEnabled()) edit->setFocus();
}

// Starts from the core's answers, so the parts no control holds (such as enabled and red) keep the
// core's values. Only the values are then overwritten from what the controls show.
Answers WizardWindow::answersShown() const {
    Answers answers = core_.answers();
    for (const auto& [group, question] : choices_) (answers.*question).item = group->itemIndex();
    for (const auto& [box, question] : boxes_) (answers.*question).state = checkStateOf(*box);
    for (const auto& [edit, question] : texts_) (answers.*question).text = edit->text().toStdString();
    // A number answer takes the edit's text and readDecimal's reading of that same text.
    for (const auto& [edit, question] : numbers_) {
        (answers.*question).text = edit->text().toStdString();
        (answers.*question).value = readDecimal(edit->text());
    }
    for (const auto& [spin, question] : counts_) (answers.*question).value = spin->value();
    // The list's index is stored as the standard interval value, just as the currentIndexChanged
    // handler sends it.
    answers.standardInterval.value = standardIntervalList->currentIndex();
    return answers;
}

}  // namespace zelvo::wizard::ui
