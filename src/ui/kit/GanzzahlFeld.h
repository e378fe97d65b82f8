#pragma once

#include "ui/kit/UngelesenerText.h"

#include <QSpinBox>

namespace kx {

// A whole number within a range, with arrows to step it. It takes any typed
// text as the other number fields do and reads it on Return or when left
// (ZahlText::lesen): text that is no number, a number outside the range and
// an emptied field are named at the field, never set to another value or
// back to the old one without a word. The arrows step it at once.
class GanzzahlFeld : public QSpinBox, public LesendesFeld {
    Q_OBJECT
public:
    explicit GanzzahlFeld(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    QString ungelesen() const override;
    void ungelesenZeigen() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Takes the typed text, or names it at the field; whether it was taken.
    bool lesen();
    // The typed text as it is read: without the unit the field shows.
    QString ohneEinheit() const;
    QString meldung(const QString& getippt) const;

    QString m_abgelehnt; // refused when the field was left
};

} // namespace kx
