#pragma once

#include "ui/kit/Kit.h"

#include <QHash>
#include <QScrollArea>

#include <functional>

#include <utility>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kx {

class ZeilenListe;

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

// A place in a step whose content follows the wizard's state (hints,
// previews, findings, lists of records) while the inputs around it stay.
// Each entry is kept by its key: an entry listed again keeps its widget (a
// box being clicked stays) and is refreshed when it has a way to; a key
// that names everything the entry shows needs none.
class WizardPlatz : public QWidget {
    Q_OBJECT
public:
    struct Eintrag {
        QString schluessel;
        std::function<QWidget*()> machen;
        std::function<void(QWidget*)> auffrischen = {};
    };

    explicit WizardPlatz(int abstand = Kit::space::medium, QWidget* parent = nullptr);

    void zeigen(std::vector<Eintrag> eintraege);

    // Entries of the common kinds, keyed by what they show.
    static Eintrag hinweis(const QString& text, const QString& icon, Kit::Role tint);
    static Eintrag wirkung(const QStringList& zeilen);
    static Eintrag linie(int rand = 0);
    // A plain-text label in a style and colour, or a bold heading in the secondary colour.
    static Eintrag text(const QString& text, Kit::Text stil, Kit::Role rolle);
    static Eintrag ueberschrift(const QString& text);

private:
    ZeilenListe* m_liste;
    std::vector<Eintrag> m_eintraege;
    QHash<QString, std::size_t> m_stellen;
};

} // namespace kx
