#pragma once

#include "ui/kit/ZeilenListe.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>

namespace kx::test {

// Scrolls every scroll area on the page to its end as a user does, a turn
// between the steps, until the ends stay where they are.
inline void bisZumEnde(const QWidget* seite, int schritte = 60)
{
    for (int i = 0; i < schritte; ++i) {
        QApplication::processEvents();
        bool bewegt = false;
        for (QScrollArea* area : seite->findChildren<QScrollArea*>()) {
            QScrollBar* leiste = area->verticalScrollBar();
            if (!area->isVisible() || leiste->value() == leiste->maximum())
                continue;
            leiste->setValue(leiste->maximum());
            bewegt = true;
        }
        QApplication::processEvents();
        if (!bewegt)
            return;
    }
}

// The shown row lists on the page that lack rows for some of their records,
// each as "name: built of all".
inline QStringList listenMitLuecken(const QWidget* seite)
{
    QStringList out;
    for (const ZeilenListe* liste : seite->findChildren<ZeilenListe*>())
        if (liste->isVisible() && liste->zeilenGebaut() < liste->zeilenGesamt())
            out << QStringLiteral("%1: %2 von %3")
                       .arg(liste->objectName())
                       .arg(liste->zeilenGebaut())
                       .arg(liste->zeilenGesamt());
    return out;
}

} // namespace kx::test
