/*
 * Binds the speech recognition fields to UserDefaults in both directions. The two combo boxes
 * write at once when the user picks an entry; the two text fields go through a check first and
 * write only what passes, with an empty program path as the exception. All values come back
 * through folgeDefaults, which also fills the controls at construction, so a change made elsewhere
 * shows up here as well. Refusals and missing models are reported in hint labels whose form rows
 * are visible only while they carry text.
 */
#include "ui/settings/TranskriptionSection.h"

#include "base/UserDefaults.h"
#include "meetings/AppSettings.h"
#include "meetings/Transcriber.h"
#include "meetings/WhisperTranscriber.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Kit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <array>

namespace kx {

namespace {

// The same keys serve for writing and for recognising changes in folgeDefaults; changing a string
// would leave values already stored under the old one unread.
const QString spracheKey = QStringLiteral("transcriptionLanguage");
const QString programmKey = QStringLiteral("whisperProgramm");
const QString adresseKey = QStringLiteral("whisperModellAdresse");

// The model's own name stays in parentheses in every language.
struct WhisperOption {
    // Holds the untranslated source text, since the table is built at compile time and tr can run
    // only later, in the constructor. The context named in QT_TRANSLATE_NOOP has to match the
    // class whose tr looks the text up.
    const char* text;
    WhisperQuality quality;
};
constexpr std::array whisperOptionen{
    WhisperOption{QT_TRANSLATE_NOOP("kx::TranskriptionSection", "Klein · schnell (base)"), WhisperQuality::base},
    WhisperOption{QT_TRANSLATE_NOOP("kx::TranskriptionSection", "Mittel · empfohlen (small)"), WhisperQuality::small},
    WhisperOption{QT_TRANSLATE_NOOP("kx::TranskriptionSection", "Groß · genau, langsam (large-v3)"), WhisperQuality::largeV3},
};

} // namespace

// hinweisZeile may be called from the initialiser list because the base widget is complete by
// then. It must not use members of this class, as some are not yet set at that point.
TranskriptionSection::TranskriptionSection(UserDefaults& defaults, QWidget* parent)
    : SettingsSection(tr("Transkription"), QStringLiteral("waveform"), parent)
    , m_defaults(defaults)
    , m_sprache(new QComboBox(this))
    , m_sprachHinweis(hinweisZeile())
    , m_whisper(new QComboBox(this))
    , m_programm(new QLineEdit(this))
    , m_programmHinweis(hinweisZeile())
    , m_adresse(new QLineEdit(this))
    , m_adresseHinweis(hinweisZeile())
{
    m_sprache->setObjectName(QStringLiteral("sprachWahl"));
    m_whisper->setObjectName(QStringLiteral("whisperWahl"));
    m_programm->setObjectName(QStringLiteral("programmFeld"));
    m_adresse->setObjectName(QStringLiteral("adresseFeld"));
    m_sprachHinweis->setObjectName(QStringLiteral("sprachHinweis"));
    m_programmHinweis->setObjectName(QStringLiteral("programmHinweis"));
    m_adresseHinweis->setObjectName(QStringLiteral("adresseHinweis"));
    // The name is what the user sees; the locale travels as item data and is what gets stored and
    // searched for.
    for (const Transcriber::Sprache& s : Transcriber::sprachen())
        m_sprache->addItem(s.name, s.locale);
    m_sprache->setAccessibleName(tr("Sprache der Spracherkennung"));
    for (const WhisperOption& option : whisperOptionen)
        m_whisper->addItem(tr(option.text), rawValue(option.quality));
    m_whisper->setAccessibleName(tr("Whisper-Modell"));
    m_programm->setPlaceholderText(tr("whisper-cli aus dem Suchpfad"));
    m_programm->setAccessibleName(tr("Whisper-Programm"));
    m_programm->setClearButtonEnabled(true);
    m_adresse->setPlaceholderText(WhisperTranscriber::standardModellAdresse());
    m_adresse->setAccessibleName(tr("Modell-Adresse"));
    m_adresse->setClearButtonEnabled(true);

    form()->addRow(tr("Spracherkennung"), m_sprache);
    // Each hint has a row of its own with no label, so it can be hidden without affecting the
    // field above.
    form()->addRow(QString(), m_sprachHinweis);
    form()->addRow(tr("Whisper-Modell"), m_whisper);
    form()->addRow(tr("Whisper-Programm"), m_programm);
    form()->addRow(QString(), m_programmHinweis);
    form()->addRow(tr("Modell-Adresse"), m_adresse);
    form()->addRow(QString(), m_adresseHinweis);
    setFusszeile(tr("Die Spracherkennung des Systems (PocketSphinx) braucht das Sprachmodell der gewählten Sprache. "
                    "Whisper läuft mit whisper.cpp und lädt sein Modell beim ersten Lauf. Größere Modelle "
                    "transkribieren genauer, brauchen aber mehr Zeit. Gilt für neue Transkriptionen."));

    connect(m_sprache, &QComboBox::activated, this,
            [this](int index) { m_defaults.setString(spracheKey, m_sprache->itemData(index).toString()); });
    connect(m_whisper, &QComboBox::activated, this,
            [this](int index) { whisperQualityDefault.write(m_defaults, m_whisper->itemData(index).toString()); });
    connect(m_programm, &QLineEdit::editingFinished, this, &TranskriptionSection::programmUebernehmen);
    connect(m_adresse, &QLineEdit::editingFinished, this, &TranskriptionSection::adresseUebernehmen);
    connect(&m_defaults, &UserDefaults::changed, this, &TranskriptionSection::folgeDefaults);
    // Sends every key through the handler once, so first display and later changes take the same
    // path, hints included.
    for (const QString& key : {spracheKey, whisperQualityDefault.key, programmKey, adresseKey})
        folgeDefaults(key);
}

QLabel* TranskriptionSection::hinweisZeile()
{
    auto* hinweis = new QLabel(this);
    hinweis->setWordWrap(true);
    // A wrapped label may get a taller row than its lines need: the text
    // starts under the field above instead of floating in the middle.
    hinweis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hinweis->setTextFormat(Qt::PlainText);
    hinweis->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(hinweis, Kit::Role::red);
    return hinweis;
}

// The label must already be in the form, as the row is found by its widget. An empty text hides
// the row and frees its space.
void TranskriptionSection::zeige(QLabel* hinweis, const QString& text)
{
    hinweis->setText(text);
    form()->setRowVisible(hinweis, !text.isEmpty());
}

// A field only passed through stores nothing: it may show less than was set meanwhile.
void TranskriptionSection::programmUebernehmen()
{
    if (!Eingabeschutz::getippt(m_programm))
        return;
    // Blanks around a pasted path are dropped before the check, so the text checked is exactly the
    // text stored.
    const QString text = m_programm->text().trimmed();
    QString grund;
    // An empty field is a choice too: the program is looked for on PATH.
    if (!WhisperTranscriber::programmPruefen(text, &grund) && !text.isEmpty()) {
        // A refused path returns before anything is written: the previous setting stays in force
        // and the typed text remains for correction. An empty text that fails the check does not
        // stop here; it is stored, and the reason is still shown below the field.
        zeige(m_programmHinweis, grund);
        return;
    }
    // The write can come back through the changed signal to folgeDefaults, which shows the value
    // in this very field, so the field is marked as stored beforehand.
    Eingabeschutz::gespeichert(m_programm);
    m_defaults.setString(programmKey, text);
    zeige(m_programmHinweis, grund);
}

void TranskriptionSection::adresseUebernehmen()
{
    if (!Eingabeschutz::getippt(m_adresse))
        return;
    const QString text = m_adresse->text().trimmed();
    QString grund;
    // Unlike the program path, an empty address gets no exception here: adressePruefen alone
    // decides whether it is stored.
    if (!WhisperTranscriber::adressePruefen(text, &grund)) {
        zeige(m_adresseHinweis, grund);
        return;
    }
    Eingabeschutz::gespeichert(m_adresse);
    m_defaults.setString(adresseKey, text);
    // Removes the reason left by an earlier refused entry.
    zeige(m_adresseHinweis, {});
}

void TranskriptionSection::folgeDefaults(const QString& key)
{
    if (key == spracheKey) {
        const QString sprache = AppSettings::language();
        // findData gives -1 for a locale not in the list. With five entries, such a locale is
        // appended as the sixth, using its code as both text and data, and index 5 is then
        // selected.
        int index = m_sprache->findData(sprache);
        if (index < 0) { // a language set elsewhere stays visible and selectable
            m_sprache->addItem(sprache, sprache);
            index = m_sprache->count() - 1;
        }
        Eingabeschutz::zeige(m_sprache, index);
        QString fehlt;
        // Called only for the reason it writes to fehlt; the result itself is not needed. The hint
        // thus follows the selected language and vanishes when nothing is reported.
        Transcriber::modellFuer(sprache, &fehlt);
        zeige(m_sprachHinweis, fehlt);
    } else if (key == whisperQualityDefault.key) { // a value of none of the three selects nothing
        Eingabeschutz::zeige(m_whisper, m_whisper->findData(whisperQualityDefault.read(m_defaults)));
    } else if (key == programmKey) {
        const QString wert = m_defaults.stringValue(programmKey);
        Eingabeschutz::zeige(m_programm, wert);
        QString grund;
        // A stored value that fails the check is still displayed, with the reason below it, since
        // it may have been set outside this field.
        zeige(m_programmHinweis, WhisperTranscriber::programmPruefen(wert, &grund) ? QString() : grund);
    } else if (key == adresseKey) {
        Eingabeschutz::zeige(m_adresse, m_defaults.stringValue(adresseKey));
    }
}

} // namespace kx
