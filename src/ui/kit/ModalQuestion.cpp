#include "ui/kit/ModalQuestion.h"

#include "ui/kit/Kit.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kx {

namespace {

std::optional<ModalQuestion::Answer> nextAnswer;
std::optional<ModalQuestion::Question> asked;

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
