/*
 * Keeps a switch for deleting audio after transcription in step with UserDefaults and offers a
 * button to remove audio already on disk. berechnen measures the candidates into m_umfang, and
 * both the button text and the confirmation read their figures from there. After a confirmed
 * clean-up the measurement runs again through a callback, which refreshes the button or hides its
 * row.
 */
#include "ui/settings/SpeicherplatzSection.h"

#include "base/UserDefaults.h"
#include "meetings/AppSettings.h"
#include "stores/SessionStore.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLocale>
#include <QPushButton>

namespace kx {

SpeicherplatzSection::SpeicherplatzSection(SessionStore& store, UserDefaults& defaults, QWidget* parent)
    : SettingsSection(tr("Speicherplatz"), QStringLiteral("internaldrive"), parent)
    , m_store(store)
    , m_defaults(defaults)
    , m_loeschen(new QCheckBox(tr("Audio nach Transkription löschen"), this))
    , m_aufraeumen(new QPushButton(symbolIcon(QStringLiteral("trash")), QString(), this))
{
    m_loeschen->setObjectName(QStringLiteral("loeschenSchalter"));
    m_aufraeumen->setObjectName(QStringLiteral("aufraeumenKnopf"));
    // Push buttons in a dialog are auto-default by default; without this, Return could trigger the
    // deletion button while it has the focus.
    m_aufraeumen->setAutoDefault(false);
    m_aufraeumen->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    Kit::setTextRole(m_aufraeumen, Kit::Role::red);
    form()->addRow(m_loeschen);
    form()->addRow(m_aufraeumen);
    setFusszeile(tr("Transkript, Notizen und KI-Auswertung bleiben vollständig erhalten. Ohne Audio entfallen Wiedergabe "
                    "und erneutes Transkribieren. Bei Mikrofon-Warnungen wird nie automatisch gelöscht."));

    // The clicked signal is not emitted by setChecked, so folgeDefaults can show a stored value
    // without causing another write.
    connect(m_loeschen, &QCheckBox::clicked, this, [this](bool an) { deleteAudioDefault.write(m_defaults, an); });
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == deleteAudioDefault.key)
            folgeDefaults();
    });
    connect(m_aufraeumen, &QPushButton::clicked, this, &SpeicherplatzSection::aufraeumenFragen);
    folgeDefaults();
    // Needs the button's row in the form already, because berechnen shows or hides that row.
    berechnen();
}

QString SpeicherplatzSection::groessenText(qint64 bytes)
{
    // SI units step by 1000 and one decimal is kept: 1500000 bytes become "1,5 MB" in a German
    // locale and "1.5 MB" in an English one.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

void SpeicherplatzSection::berechnen()
{
    m_umfang = AltAudio::berechnen(m_store);
    // The count replaces %n and also picks the plural form of the translation, while %1 is filled
    // afterwards with the size.
    m_aufraeumen->setText(tr("Audio von %n transkribierten Aufnahmen löschen (%1)", nullptr, m_umfang.anzahl)
                              .arg(groessenText(m_umfang.bytes)));
    // With no candidates the whole row disappears, so the question cannot be opened from the
    // button for zero recordings.
    form()->setRowVisible(m_aufraeumen, m_umfang.anzahl >= 1);
}

void SpeicherplatzSection::aufraeumenFragen()
{
    const auto antwort = ModalQuestion::ask(
        window(), {
                      .title = tr("Audio von %n Aufnahmen löschen?", nullptr, m_umfang.anzahl),
                      .text = tr("Betrifft nur bereits transkribierte Aufnahmen. Transkripte und Auswertungen bleiben "
                                 "erhalten; die Audio-Wiedergabe entfällt dauerhaft."),
                      .confirmText = tr("Löschen (%1)").arg(groessenText(m_umfang.bytes)),
                      .destructive = true,
                  });
    // Every answer other than confirm ends here, before the store is touched.
    if (antwort != ModalQuestion::Answer::confirm)
        return;
    AltAudio::aufraeumen(m_store, this, [this] { berechnen(); });
}

void SpeicherplatzSection::folgeDefaults()
{
    Eingabeschutz::zeige(m_loeschen, deleteAudioDefault.read(m_defaults));
}

} // namespace kx
