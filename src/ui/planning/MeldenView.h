#pragma once

#include "model/Rueckmeldung.h"
#include "ui/kit/SheetFrame.h"

#include <QCoroTask>
#include <QPointer>
#include <QUuid>

#include <optional>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace kx {

class ProjectStore;
class ZahlFeld;

// The report on one task: done, delayed (with the remaining effort), a
// topic, or, with AI functions on, a free text the LLM classifies into one
// of these. Sending appends a feedback entry, changes the task by the kind
// and closes; cancelling or closing saves nothing. Each opening is a fresh
// sheet.
class MeldenView : public SheetFrame {
    Q_OBJECT
public:
    enum class StartModus { erledigt, verzoegerung, thema, freitext };

    MeldenView(QString projectId, QUuid aufgabeId, QString titel, StartModus startModus, ProjectStore& projects,
               QWidget* parent = nullptr);

    // A fresh window-modal sheet that deletes itself when closed.
    static MeldenView* oeffnen(const QString& projectId, const QUuid& aufgabeId, const QString& titel,
                               StartModus startModus, ProjectStore& projects, QWidget* parent);

    static QString typLabel(Rueckmeldung::Typ typ);
    static QString hinweis(StartModus modus);
    static QString modusName(StartModus modus); // the raw value: "erledigt", …

    StartModus modus() const { return m_modus; }
    void setModus(StartModus modus);
    Rueckmeldung::Typ typ() const { return m_typ; }
    const std::optional<double>& restaufwand() const { return m_restaufwand; }
    const std::optional<QUuid>& neueAbhaengigkeit() const { return m_neueAbhaengigkeit; }
    bool klassifiziert() const { return m_klassifiziere; }
    const std::optional<QString>& klassifikation() const { return m_klassifikation; }
    const std::optional<QString>& fehler() const { return m_fehler; }

    QAbstractButton* modusKnopf(StartModus modus) const;
    QPlainTextEdit* textFeld() const { return m_text; }
    ZahlFeld* restFeld() const { return m_restFeld; }
    QPushButton* primaerKnopf() const { return m_primaer; }
    QPushButton* abbrechenKnopf() const { return m_abbrechen; }
    QLabel* fehlerZeile() const { return m_fehlerZeile; }

private:
    bool klassifizierenOffen() const;
    void primaer();
    void absenden();
    static QCoro::Task<> klassifizieren(QPointer<MeldenView> view);
    void folgen();

    QString m_projectId;
    QUuid m_aufgabeId;
    ProjectStore& m_projects;

    StartModus m_modus = StartModus::erledigt;
    Rueckmeldung::Typ m_typ = Rueckmeldung::Typ::erledigt;
    std::optional<double> m_restaufwand;
    std::optional<QUuid> m_neueAbhaengigkeit;
    bool m_klassifiziere = false;
    std::optional<QString> m_klassifikation;
    std::optional<QString> m_fehler;

    QButtonGroup* m_modi;
    QWidget* m_restZeile;
    ZahlFeld* m_restFeld;
    QPlainTextEdit* m_text;
    QLabel* m_notiz;
    QWidget* m_laeuft;
    QLabel* m_hinweis;
    QLabel* m_fehlerZeile;
    QPushButton* m_abbrechen;
    QPushButton* m_primaer;
};

} // namespace kx
