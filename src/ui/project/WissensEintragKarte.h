#pragma once

#include "model/WissensEintrag.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kx {

class Kapsel;

// The card of one knowledge entry: toggle, name, environment badge, open
// and delete buttons, and while open the detail fields with the warning
// under an access hint that looks like credentials in clear text.
class WissensEintragKarte : public QWidget {
    Q_OBJECT
public:
    using Feld = QString WissensEintrag::*;

    explicit WissensEintragKarte(const WissensEintrag& eintrag, bool offen, QWidget* parent = nullptr);

    const QUuid& eintragId() const { return m_id; }
    // Shows the stored entry; fields that already show its text stay untouched.
    void folgen(const WissensEintrag& eintrag);
    bool offen() const { return m_offen; }
    void setOffen(bool offen);

    QLineEdit* feld(Feld feld) const;
    QToolButton* toggleKnopf() const { return m_toggle; }
    QToolButton* oeffnenKnopf() const { return m_oeffnen; }
    QToolButton* loeschenKnopf() const { return m_loeschen; }
    Kapsel* umgebungBadge() const { return m_umgebung; }
    QLabel* warnung() const { return m_warnung; }
    QWidget* details() const { return m_details; }

protected:
    void paintEvent(QPaintEvent* event) override;

Q_SIGNALS:
    void bearbeitet(const QUuid& id, kx::WissensEintragKarte::Feld feld, const QString& text);
    void loeschen(const QUuid& id);
    void offenGeaendert(const QUuid& id, bool offen);
    void adresseOeffnen(const QUrl& adresse);

private:
    QLineEdit* feldBauen(Feld feld, const QString& platzhalter);
    void detailZeile(const QString& label, QLineEdit* feld);
    void anzeigen();

    QUuid m_id;
    WissensEintrag m_eintrag;
    bool m_offen;
    QToolButton* m_toggle;
    QLineEdit* m_name;
    Kapsel* m_umgebung;
    QToolButton* m_oeffnen;
    QToolButton* m_loeschen;
    QWidget* m_details;
    QLineEdit* m_url;
    QLineEdit* m_umgebungFeld;
    QLineEdit* m_zugang;
    QLabel* m_warnung;
    QLineEdit* m_notiz;
};

} // namespace kx
