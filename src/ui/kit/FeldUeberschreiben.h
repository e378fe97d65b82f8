#pragma once

#include <QObject>

class QDateTimeEdit;

namespace kx {

// Lets a date or time field take what is typed over all of its text (Ctrl+A,
// a triple click): the field refuses a key that would replace its separators
// too, so it seems to ignore the keyboard. Typing then begins in the first
// part and runs on into the next ones as usual ("1311" is 13:11).
class FeldUeberschreiben : public QObject {
    Q_OBJECT
public:
    static void anwenden(QDateTimeEdit* feld);
    // As anwenden, and the field takes its value whole on Return or when it is
    // left: a field that stores on change never stores a half-typed date.
    static void ganzUebernehmen(QDateTimeEdit* feld);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FeldUeberschreiben(QDateTimeEdit* feld);

    QDateTimeEdit* m_feld;
};

} // namespace kx
