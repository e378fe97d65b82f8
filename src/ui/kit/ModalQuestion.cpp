#include "ui/kit/ModalQuestion.h"

#include "ui/kit/Kit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace kx {

namespace {

std::optional<ModalQuestion::Answer> nextAnswer;
std::optional<ModalQuestion::Question> asked;

// The box sizes itself to its longest word, which leaves the title cut in a
// window manager's title bar and the text in a narrow column. A spacer
// across the grid is the width it may not go below.
void mindestBreite(QMessageBox& box, const QString& title)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    // Room beside the title for the title bar's icon and buttons.
    constexpr int titelLeiste = 160;
    constexpr int lesbar = 420;
    const int titel = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title) + titelLeiste;
    int breite = std::max(lesbar, titel);
    if (const QScreen* screen = box.screen())
        breite = std::min(breite, screen->availableGeometry().width() * 3 / 4);
    grid->addItem(new QSpacerItem(breite, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

ModalQuestion::Answer ModalQuestion::ask(QWidget* parent, const Question& question)
{
    asked = question;
    if (nextAnswer) {
        const Answer answer = *nextAnswer;
        nextAnswer.reset();
        return answer;
    }
    QMessageBox box(parent);
    box.setIcon(question.destructive ? QMessageBox::Warning : QMessageBox::Question);
    box.setWindowTitle(question.title);
    box.setText(question.title);
    box.setInformativeText(question.text);
    box.setTextFormat(Qt::PlainText);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    cancel->setText(QCoreApplication::translate("ModalQuestion", "Abbrechen"));
    QPushButton* confirm = box.addButton(Kit::woertlich(question.confirmText),
                                         question.destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    mindestBreite(box, question.title);
    box.exec();
    return box.clickedButton() == confirm ? Answer::confirm : Answer::cancel;
}

void ModalQuestion::setNextAnswer(Answer answer)
{
    nextAnswer = answer;
}

std::optional<ModalQuestion::Question> ModalQuestion::lastQuestion()
{
    return asked;
}

void ModalQuestion::reset()
{
    nextAnswer.reset();
    asked.reset();
}

} // namespace kx
