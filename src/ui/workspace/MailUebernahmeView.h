#pragma once

#include "documents/MailLeser.h"
#include "model/AufgabenKontext.h"
#include "model/KontextRef.h"
#include "ui/kit/SheetFrame.h"

#include <QUuid>

#include <functional>
#include <optional>
#include <stop_token>

class QButtonGroup;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QWidget;

namespace kx {

class PersonStore;
struct Project;
class ProjectStore;
class WachsFeld;

// The sheet that turns one mail into work: a loose to-do, a new task of a
// chosen project or a reference on an existing task. The mail comes from a
// saved file (load button or drop) or is typed into the three fields. It
// writes one store once, at "Übernehmen", and then closes.
class MailUebernahmeView : public SheetFrame {
    Q_OBJECT
public:
    enum class Ziel { frei, projekt, aufgabe };

    // What reads a mail off the UI thread; it stops when its token says so.
    using Leser = std::function<MailLeser::Ergebnis(QByteArrayView, std::stop_token)>;

    MailUebernahmeView(PersonStore& personen, ProjectStore& projects, QWidget* parent = nullptr);
    ~MailUebernahmeView() override;

    // Whether a drag could bring a mail (a file, message data, or a mail
    // program's promise of one).
    static bool nimmtAn(const QMimeData& mime);
    // Takes the mail a drop brings; a drop without a file or message data
    // shows why it cannot be read.
    void ablegen(const QMimeData& mime);

    // The load button's action: asks for a file, then reads it off the UI thread.
    void ausMailLaden();
    // Reads the file or the message data off the UI thread. A read still
    // running is stopped when the sheet closes or the program quits, so that
    // nothing waits for it.
    void ladeDatei(const QString& pfad);
    void ladeDaten(const QByteArray& daten);
    bool laedt() const { return m_laeuft > 0; }
    // Replaces the file dialog (tests); answers the chosen path, empty for none.
    void setDateiWahl(std::function<QString()> wahl) { m_dateiWahl = std::move(wahl); }
    // Replaces the reader of message data (tests).
    void setLeser(Leser leser) { m_leser = std::move(leser); }

    bool istGueltig() const;
    // What the form still needs before "Übernehmen", none when it is complete.
    std::optional<QString> fehlt() const;
    // Creates the to-do, task or reference and closes; does nothing while the
    // form is incomplete or its project or task is gone.
    void uebernehmen();
    KontextRef mailRef() const;

    const MailBezug& bezug() const { return m_bezug; }
    Ziel ziel() const { return m_ziel; }
    void setZiel(Ziel ziel);
    const std::optional<QString>& hinweis() const { return m_hinweis; }

    QPushButton* zielKnopf(Ziel ziel) const;
    // The busy row beside "Abbrechen" while a mail is read.

Q_SIGNALS:
    // A load finished, with a mail or with a failure.
    void geladen();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void baueKopf();
    QWidget* baueFormular();
    void baueFuss();
    void laden(std::function<MailLeser::Ergebnis(std::stop_token)> arbeit);
    void ladenAnhalten();
    void anwenden(const MailLeser::Ergebnis& ergebnis);
    void zeigeHinweis(const std::optional<QString>& text);
    void projekteZeigen();
    void aufgabenZeigen();
    void zielZeigen();
    void pruefen();
    const Project* gewaehltesProjekt() const;
    QString kopfText() const;

    PersonStore& m_personen;
    ProjectStore& m_projects;
    MailBezug m_bezug;
    Ziel m_ziel = Ziel::frei;
    AufgabenKontext m_kontext = AufgabenKontext::intern;
    std::optional<QString> m_projektId;
    std::optional<QUuid> m_aufgabeId;
    std::optional<QString> m_hinweis;
    std::function<QString()> m_dateiWahl;
    Leser m_leser;
    std::stop_source m_halt;
    int m_laeuft = 0;
    int m_lauf = 0;

    QPushButton* m_laden = nullptr;
    QLineEdit* m_absender = nullptr;
    QLineEdit* m_betreff = nullptr;
    WachsFeld* m_inhalt = nullptr;
    QButtonGroup* m_zielGruppe = nullptr;
    QFormLayout* m_zielFormular = nullptr;
    QComboBox* m_kontextWahl = nullptr;
    QComboBox* m_projektWahl = nullptr;
    QComboBox* m_aufgabeWahl = nullptr;
    QWidget* m_hinweisBereich = nullptr;
    QLabel* m_hinweisText = nullptr;
    QWidget* m_ladeAnzeige = nullptr;
    QPushButton* m_abbrechen = nullptr;
    QPushButton* m_uebernehmen = nullptr;
    QLabel* m_fehlt = nullptr;
};

} // namespace kx
