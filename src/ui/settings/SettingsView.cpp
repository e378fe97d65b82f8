/*
 * Assembles the settings window from its sections, then evens out their label columns and adds the
 * two buttons. The language, transcription and audio deletion choices write themselves to the
 * shared UserDefaults, whose changed signal brings each stored value back to the control that
 * shows it. The provider section alone is handled by load and save: load fills it whenever the
 * window is shown by the program, and save stores it before closing.
 */
#include "ui/settings/SettingsView.h"

#include "base/SprachEinstellung.h"
#include "base/UserDefaults.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Kit.h"
#include "ui/kit/MessageBar.h"
#include "ui/settings/KISection.h"
#include "ui/settings/ServerKontoSection.h"
#include "ui/settings/SpeicherplatzSection.h"
#include "ui/settings/TranskriptionSection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr QSize fenstergroesse{560, 500};

// One label column through all sections, as in one grouped form.
void beschriftungenAngleichen(QWidget* seite)
{
    // Two passes are needed, as the widest label is known only after all forms have been read.
    // Labels of 80, 120 and 95 pixels all get a minimum width of 120. Rows that span the form or
    // were added with an empty label text have no label widget and are passed over.
    QList<QWidget*> beschriftungen;
    int breite = 0;
    for (QFormLayout* form : seite->findChildren<QFormLayout*>()) {
        for (int zeile = 0; zeile < form->rowCount(); ++zeile) {
            QLayoutItem* item = form->itemAt(zeile, QFormLayout::LabelRole);
            if (item && item->widget()) {
                beschriftungen.append(item->widget());
                breite = std::max(breite, item->widget()->sizeHint().width());
            }
        }
    }
    for (QWidget* b : beschriftungen)
        b->setMinimumWidth(breite);
}

} // namespace

SettingsView::SettingsView(SettingsStores stores, UserDefaults& defaults, QWidget* parent)
    : SheetFrame(QStringLiteral("gearshape"), tr("Einstellungen"), parent)
    , m_defaults(defaults)
{
    setModal(false);
    Kit::setFesteBlattGroesse(*this, fenstergroesse);

    // Made in the order of the form, which is also the order of Tab.
    QVBoxLayout* spalte = inhalt();
    spalte->setSpacing(Kit::space::section);
    spalte->addWidget(baueSprache());
    spalte->addWidget(m_transkription = new TranskriptionSection(defaults, this));
    spalte->addWidget(m_server = new ServerKontoSection(stores, this));
    spalte->addWidget(m_speicher = new SpeicherplatzSection(stores.store, defaults, this));
    spalte->addWidget(m_ki = new KISection(defaults, this));
    m_transkription->setObjectName(QStringLiteral("transkription"));
    m_server->setObjectName(QStringLiteral("serverKonto"));
    m_speicher->setObjectName(QStringLiteral("speicherplatz"));
    m_ki->setObjectName(QStringLiteral("ki"));
    // Runs after the last section is in place, as a row added later would be neither measured nor
    // widened.
    beschriftungenAngleichen(this);

    // The provider fields are confirmed here, as a key and a server are kept only together.
    QPushButton* abbrechen = addKnopf(tr("Abbrechen"));
    abbrechen->setObjectName(QStringLiteral("abbrechenKnopf"));
    QPushButton* speichern = addKnopf(tr("Speichern"));
    speichern->setObjectName(QStringLiteral("speichernKnopf"));
    speichern->setDefault(true);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(speichern, &QPushButton::clicked, this, &SettingsView::save);
    connect(&m_defaults, &UserDefaults::changed, this, &SettingsView::folgeDefaults);
    // The signal reports only later changes, so the handler is called once by hand to select the
    // stored language.
    folgeDefaults(appSpracheDefault.key);
}

SettingsSection* SettingsView::baueSprache()
{
    // Made without a parent; the column's addWidget in the constructor gives it one.
    auto* abschnitt = new SettingsSection(tr("Sprache"), QStringLiteral("character.book.closed"));
    m_sprache = new QComboBox(abschnitt);
    m_sprache->setObjectName(QStringLiteral("programmSprache"));
    for (const AppSprache sprache : alleAppSprachen)
        m_sprache->addItem(SprachEinstellung::label(sprache), SprachEinstellung::rohwert(sprache));
    m_sprache->setAccessibleName(tr("Sprache"));
    abschnitt->form()->addRow(tr("Sprache"), m_sprache);
    abschnitt->setFusszeile(tr("Wirkt nach einem Neustart der App vollständig. Deutsch ist die Ausgangssprache; "
                               "nicht übersetzte Texte erscheinen weiterhin auf Deutsch."));
    // The activated signal comes only from a choice by the user, so showing a stored value from
    // code does not write it again.
    connect(m_sprache, &QComboBox::activated, this, [this](int index) {
        // The item data holds the raw value, not the translated label; one that cannot be
        // converted back leaves the setting as it is.
        if (const auto sprache = SprachEinstellung::ausRohwert(m_sprache->itemData(index).toString()))
            SprachEinstellung::setzen(m_defaults, *sprache);
    });
    return abschnitt;
}

void SettingsView::setBenutzerVerwaltung(std::function<void(QWidget*)> oeffnen)
{
    m_server->setBenutzerVerwaltung(std::move(oeffnen));
}

QList<SettingsSection*> SettingsView::abschnitte() const
{
    // The search goes by type through the whole widget tree, so derived sections are found as well
    // as the plain language section.
    return findChildren<SettingsSection*>();
}

void SettingsView::showEvent(QShowEvent* event)
{
    SheetFrame::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Loading then would overwrite provider edits still waiting for "Speichern".
    if (!event->spontaneous())
        load();
}

void SettingsView::load()
{
    // A failure reported by an earlier save must not greet the next appearance. The audio is
    // measured again too, since recordings may have changed while the window was hidden.
    meldung()->clear();
    m_ki->laden();
    m_speicher->berechnen();
}

void SettingsView::save()
{
    QString fehler;
    if (!m_ki->speichern(&fehler)) {
        meldung()->showMessage(MessageBar::Kind::error, tr("Der API-Key wurde nicht gespeichert: %1").arg(fehler));
        return;
    }
    accept();
}

// Handles the language key alone, as the transcription and storage sections listen to the same
// signal for their own keys.
void SettingsView::folgeDefaults(const QString& key)
{
    if (key == appSpracheDefault.key)
        Eingabeschutz::zeige(m_sprache,
                             m_sprache->findData(SprachEinstellung::rohwert(SprachEinstellung::aktuell(m_defaults))));
}

} // namespace kx
