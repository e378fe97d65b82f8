#pragma once

#include "planning/Auslastung.h"

#include <QStringList>
#include <QWidget>

class QLabel;

namespace kx {

// Under the matrix: how many open tasks could not be placed and why.
// Hidden while every open task was placed.
class LueckenHinweis : public QWidget {
    Q_OBJECT
public:
    explicit LueckenHinweis(QWidget* parent = nullptr);

    void setLuecke(const Arbeitspool::AuslastungLuecke& luecke);

    // "3 von 12 offenen Aufgaben fließen nicht ein".
    static QString kopf(const Arbeitspool::AuslastungLuecke& luecke);
    // One reason per non-zero count, in display order, without the "· ".
    static QStringList gruende(const Arbeitspool::AuslastungLuecke& luecke);
    static int fehlend(const Arbeitspool::AuslastungLuecke& luecke);

    // The lines as shown: the first line, then "· reason" lines.
    QStringList zeilen() const;

private:
    QLabel* m_kopf;
    QLabel* m_gruende;
};

} // namespace kx
