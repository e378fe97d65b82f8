// Runs a Whisper transcription against the stand-in for whisper.cpp's
// program as a user that may start no further process ("grenze"), or
// without that limit ("frei"), and prints "ok" or the error it ended with.
// As root it first becomes a user of its own, whose limit the system keeps
// (root's it does not), in a folder of its own below /tmp.
#include "base/UserDefaults.h"
#include "meetings/MeetingFehler.h"
#include "meetings/WhisperTranscriber.h"
#include "support/EigenerNutzer.h"
#include "support/Warten.h"
#include "support/WhisperModell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

// The helper's own folder, below /tmp as root, for any user to pass through.
QByteArray eigenerOrdner()
{
    QByteArray vorlage = ::geteuid() == 0 ? QByteArray("/tmp/kx-prozessgrenze-XXXXXX")
                                          : QFile::encodeName(QDir::tempPath()) + "/kx-prozessgrenze-XXXXXX";
    if (!::mkdtemp(vorlage.data()))
        return {};
    return vorlage;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool grenze = argc > 1 && std::strcmp(argv[1], "grenze") == 0;
    const QByteArray ordner = eigenerOrdner();
    if (ordner.isEmpty())
        return 3;
    // Gone on every way out, a failed step's too.
    const auto wegraeumen = qScopeGuard([&] { QDir(QFile::decodeName(ordner)).removeRecursively(); });
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "TMPDIR"})
        ::setenv(name, ordner.constData(), 1);
    if (!kx::test::alsEigenerNutzer({QFile::decodeName(ordner)}))
        return 3;
    for (const char* name : {"WHISPER_STANDIN_ANTWORT", "WHISPER_STANDIN_PROTOKOLL", "WHISPER_STANDIN_EXIT"})
        ::unsetenv(name);
    QCoreApplication app(argc, argv);
    const QString audio = QFile::decodeName(ordner) + QStringLiteral("/audio.wav");
    QFile a(audio);
    if (!a.open(QIODevice::WriteOnly) || a.write("RIFF") != 4)
        return 3;
    a.close();
    if (!kx::test::whisperModell(kx::WhisperTranscriber::modelsFolder() + QStringLiteral("/ggml-small.bin")))
        return 3;
    kx::UserDefaults::shared().setString(QStringLiteral("whisperProgramm"), QStringLiteral(KX_WHISPER_STANDIN));
    const kx::WhisperTranscriber whisper(QStringLiteral("small"), QStringLiteral("de"), QStringLiteral("ane"), 1);
    if (grenze) {
        if (!kx::test::prozesseBegrenzen(1))
            return 3;
    }
    int status = 0;
    try {
        kx::test::warte(whisper.transcribe(audio, [](const kx::TranscribeStatus&) {}));
        std::printf("ok\n");
    } catch (const kx::MeetingFehler& e) {
        std::printf("fehler=%s\n", e.meldung().toUtf8().constData());
    } catch (...) {
        status = 4;
    }
    return status;
}
