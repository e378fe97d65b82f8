#pragma once

#include "ui/kit/Kit.h"

#include <QScrollArea>

#include <utility>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kx {

// One step of a wizard: a column, leading aligned, that scrolls inside the
// frame's fixed size when its content is longer than the sheet.
class WizardSeite : public QScrollArea {
    Q_OBJECT
public:
    explicit WizardSeite(int abstand, QWidget* parent = nullptr);

    QWidget* flaeche() const { return m_flaeche; }
    void add(QWidget* widget);
    void add(QLayout* layout);
    // A wrapping plain-text line in a text style and colour role.
    QLabel* addNotiz(const QString& text, Kit::Text stil, Kit::Role rolle);
    // A small bold heading in the secondary colour.
    QLabel* addUeberschrift(const QString& text);
    // A label column of the given width, then the line edit.
    void addFeld(const QString& label, QLineEdit* feld, int labelBreite);
    void addTrenner();
    // A segmented choice: one checkable button per option, the group's ids
    // the options' values; `gewaehlt` starts checked.
    void addSegmente(QButtonGroup* gruppe, const std::vector<std::pair<QString, int>>& optionen, int gewaehlt);
    // Free space below the content; call last.
    void ende();

private:
    QWidget* m_flaeche;
    QVBoxLayout* m_spalte;
};

// A place in a step whose content is built anew when the wizard's state
// changes (hints, previews, findings), while the inputs around it stay.
class WizardPlatz : public QWidget {
    Q_OBJECT
public:
    explicit WizardPlatz(int abstand = Kit::space::medium, QWidget* parent = nullptr);

    void leeren();
    void add(QWidget* widget);

private:
    QVBoxLayout* m_spalte;
};

} // namespace kx
