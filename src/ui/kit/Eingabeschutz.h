#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace kx {

// A refresh from a store never sets an editor the user is in (it has the
// keyboard, or its popup is open): a sync in the middle of typing would
// replace what is typed. The newest stored value waits and is shown when the
// editor is left. If the user changed the editor meanwhile, what it shows is
// announced again as a user's change, so that it is stored over the refresh.
// A group of controls that takes no focus itself (a row of choice buttons, a
// section of fields) is in use while one of its parts has the keyboard.
class Eingabeschutz : public QObject {
    Q_OBJECT
public:
    static bool hatTastatur(const QWidget* editor);
    // Runs `setzen` (with the editor's signals blocked) now, or once the editor is left.
    static void auffrischen(QWidget* editor, std::function<void()> setzen);

    // Whether the editor shows other than it did when a refresh last set it, the
    // user came in, or its value was last stored: a field left untouched must
    // not store what it shows, which may be older than a refresh held back.
    static bool getippt(const QWidget* editor);
    // What the editor shows is stored now.
    static void gespeichert(QWidget* editor);
    // The text of the field within `bereich` that has the keyboard, when the
    // user typed in it since it was last stored: what a record deleted
    // meanwhile would take with it unsaid. Empty when there is none.
    static QString inArbeit(const QWidget* bereich);

    static void zeige(QLineEdit* feld, const QString& text);
    static void zeige(QPlainTextEdit* feld, const QString& text);
    static void zeige(QComboBox* wahl, int index);
    static void zeige(QAbstractButton* haken, bool an);
    // A row of choice buttons, its group a child of the widget that holds them.
    static void zeige(QButtonGroup* gruppe, qint64 id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Eingabeschutz(QWidget* editor);
    static Eingabeschutz* von(QWidget* editor);
    // As auffrischen, with the editor's signals left on.
    static void halten(QWidget* editor, std::function<void()> setzen);
    void gruppenFokus(QWidget* vorher, QWidget* jetzt);
    void verlassen();

    QWidget* m_editor;
    std::function<void()> m_offen;
    std::optional<QString> m_stand; // what the editor showed when last in step with the store
};

} // namespace kx
