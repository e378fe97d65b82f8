#pragma once

#include "ui/inspector/InspektorPfad.h"

#include <QPlainTextEdit>

namespace kx {

// The task's notes, saved as typed: every change the editor reports goes
// through the change path at once.
class NotizenBlock : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NotizenBlock(const InspektorPfad& pfad, QWidget* parent = nullptr);

    void zeigen(const ProjektAufgabe& aufgabe);

private:
    const InspektorPfad& m_pfad;
};

} // namespace kx
