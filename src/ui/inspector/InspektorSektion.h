#pragma once

#include "ui/kit/RundeFlaeche.h"

class QLabel;
class QVBoxLayout;

namespace kx {

// The frame of one block of the task inspector: the title in small bold
// capitals above the content, on a faint rounded fill.
class InspektorSektion : public RundeFlaeche {
    Q_OBJECT
public:
    InspektorSektion(const QString& titel, int abstand, QWidget* parent = nullptr);

    QString titel() const { return m_titelText; }
    QVBoxLayout* inhalt() const { return m_inhalt; }

private:
    QString m_titelText;
    QVBoxLayout* m_inhalt;
};

} // namespace kx
