#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kx {

// A modal prompt with one text field: a title, an optional message, a
// placeholder, the cancel button and the confirming one. Answers the typed
// text, or none when cancelled.
class TextAbfrage {
public:
    struct Frage {
        QString titel;
        QString nachricht;
        QString platzhalter;
        QString text;
        QString bestaetigen;
        // The confirming button stays disabled while the text is blank.
        bool leerGesperrt = false;
    };

    static std::optional<QString> frage(QWidget* parent, const Frage& frage);

    // Tests: the answer of the next prompt (none = cancel), and the last prompt shown.
    static void setNaechsteAntwort(std::optional<QString> antwort);
    static std::optional<Frage> letzteFrage();
    static void reset();
};

} // namespace kx
