/*
 * Walks a widget tree and writes down its texts as lines of the form "kind: text". For each widget
 * sammeln() first lets lesen() note the widget's own texts, then sorts the child widgets by
 * position and calls itself for them. An item view adds the contents of its model, which
 * modellLesen() follows down through nested rows. The same list is handed through all calls, so
 * the order of the lines is the order of the walk.
 */
#include "support/SichtbareTexte.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace kx::test {

namespace {

void eintragen(QStringList& out, const char* art, const QString& text)
{
    // Empty texts leave no line, so callers can pass every role and property without checking it
    // first.
    if (!text.isEmpty())
        out << QString::fromLatin1(art) + QStringLiteral(": ") + text;
}

void modellLesen(QStringList& out, const QAbstractItemModel& modell, const QModelIndex& eltern)
{
    for (int zeile = 0; zeile < modell.rowCount(eltern); ++zeile)
        for (int spalte = 0; spalte < modell.columnCount(eltern); ++spalte) {
            // The walk goes row by row: two rows of two columns are read as (0,0), (0,1), (1,0),
            // (1,1), and the children of a row follow directly after its first cell.
            const QModelIndex i = modell.index(zeile, spalte, eltern);
            const QString anzeige = i.data(Qt::DisplayRole).toString();
            eintragen(out, "Zeile", anzeige);
            eintragen(out, "Zeilentipp", i.data(Qt::ToolTipRole).toString());
            // A painted row gives a screen reader what it paints beside its title.
            if (const QString vorlesen = i.data(Qt::AccessibleTextRole).toString(); vorlesen != anzeige)
                eintragen(out, "Zeile vorgelesen", vorlesen);
            eintragen(out, "Zeile beschrieben", i.data(Qt::AccessibleDescriptionRole).toString());
            // By Qt's convention child rows hang from column 0, so the other columns are not
            // searched for them.
            if (spalte == 0 && modell.hasChildren(i))
                modellLesen(out, modell, i);
        }
}

void lesen(QStringList& out, const QWidget& w)
{
    if (const auto* l = qobject_cast<const QLabel*>(&w))
        eintragen(out, "Text", l->text());
    else if (const auto* b = qobject_cast<const QAbstractButton*>(&w))
        eintragen(out, "Knopf", b->text());
    else if (const auto* f = qobject_cast<const QLineEdit*>(&w))
        eintragen(out, "Feld", f->text());
    else if (const auto* t = qobject_cast<const QTextEdit*>(&w))
        eintragen(out, "Feld", t->toPlainText());
    else if (const auto* p = qobject_cast<const QPlainTextEdit*>(&w))
        eintragen(out, "Feld", p->toPlainText());
    else if (const auto* c = qobject_cast<const QComboBox*>(&w))
        eintragen(out, "Auswahl", c->currentText());
    else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(&w))
        eintragen(out, "Zahl", s->text());
    eintragen(out, "Tipp", w.toolTip());
    eintragen(out, "Name", w.accessibleName());
    eintragen(out, "Beschreibung", w.accessibleDescription());
    // Starting from the view's root index leaves out rows of the model that lie outside the branch
    // the view shows.
    if (const auto* v = qobject_cast<const QAbstractItemView*>(&w); v && v->model())
        modellLesen(out, *v->model(), v->rootIndex());
}

void sammeln(QStringList& out, const QWidget& w)
{
    lesen(out, w);
    std::vector<const QWidget*> kinder;
    // A child of a window not yet shown is invisible but not hidden, so isHidden() allows a tree
    // to be read without showing it. Dialogs and other windows that merely have this widget as
    // parent are left out.
    for (const QObject* o : w.children())
        if (const auto* k = qobject_cast<const QWidget*>(o); k && !k->isHidden() && !k->isWindow())
            kinder.push_back(k);
    // Siblings share one parent, so their positions compare directly. Children at (10,0), (0,5)
    // and (0,0) come out as (0,0), (10,0), (0,5); a single pixel of height already outranks the
    // horizontal position.
    std::ranges::stable_sort(kinder, [](const QWidget* a, const QWidget* b) {
        const QPoint pa = a->geometry().topLeft();
        const QPoint pb = b->geometry().topLeft();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    for (const QWidget* k : kinder)
        sammeln(out, *k);
}

} // namespace

QStringList sichtbareTexte(const QWidget& wurzel)
{
    QStringList out;
    sammeln(out, wurzel);
    return out;
}

} // namespace kx::test
