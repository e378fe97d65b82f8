#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kx {

// The one way a screen asks the user to decide (delete?, discard?). Tests
// answer in advance with setNextAnswer(); the question is then recorded and
// not shown, so no test ever blocks on a dialog.
class ModalQuestion {
public:
    enum class Answer { cancel, confirm };

    struct Question {
        QString title;
        QString text;
        QString confirmText;  // the button that carries the decision ("Löschen")
        bool destructive = false;
    };

    static Answer ask(QWidget* parent, const Question& question);

    // Tests: the answer of the next question, and the last question asked.
    static void setNextAnswer(Answer answer);
    static std::optional<Question> lastQuestion();
    static void reset();
};

} // namespace kx
