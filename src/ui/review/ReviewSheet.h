#pragma once

#include "ui/kit/MessageBar.h"

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kx {

// The frame of the review sheets over a project: header with symbol, title
// and subtitle, the sheet's message line, a scrolling body the sheet fills,
// and a footer whose buttons the sheet adds. The sheet is modal to its
// window; the frame itself changes no data.
class ReviewSheet : public QDialog {
    Q_OBJECT
public:
    ReviewSheet(const QString& symbol, const QString& titel, QWidget* parent = nullptr);

    void setUntertitel(const QString& text);
    // The layout of the scrolling body; the sheet puts its sections here.
    QVBoxLayout* inhalt() const { return m_inhalt; }
    // A footer button; `rechts` puts it in the right-hand group, the last added rightmost.
    QPushButton* addKnopf(const QString& text, bool rechts = true);
    // A widget at the right end of the header (a count, a header button).
    void addKopfWidget(QWidget* widget);
    // "Abbrechen" on the left; it closes the sheet without a change.
    QPushButton* addAbbrechen();
    // The confirming button on the right: checkmark, default on Return.
    QPushButton* addBestaetigen(const QString& text);
    // A section heading of a sheet's body.
    static QLabel* ueberschrift(const QString& text, QWidget* parent);
    // The sheet's one message line, hidden while empty.
    MessageBar* meldung() const { return m_meldung; }
    QLabel* titelText() const { return m_titel; }
    QLabel* untertitelText() const { return m_untertitel; }

private:
    QLabel* m_titel;
    QLabel* m_untertitel;
    MessageBar* m_meldung;
    QVBoxLayout* m_inhalt;
    QHBoxLayout* m_kopf;
    QHBoxLayout* m_links;
    QHBoxLayout* m_rechts;
};

} // namespace kx
