#include "meetings/PulseVerbindung.h"

#include "base/SystemFehler.h"
#include "meetings/MeetingFehler.h"

#include <QCoreApplication>

#include <pulse/pulseaudio.h>

#include <cerrno>

namespace kx {

pa_sample_spec PulseVerbindung::floatFormat(int rate, int kanaele)
{
    pa_sample_spec format{};
    format.format = PA_SAMPLE_FLOAT32LE;
    format.rate = uint32_t(rate);
    format.channels = uint8_t(kanaele);
    return format;
}

namespace {

void kontextGeaendert(pa_context*, void* loop)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

QString verbindungsFehler(const QString& grund)
{
    return QCoreApplication::translate("kx::Recorder", "Keine Verbindung zum Audiodienst (PulseAudio): ") + grund;
}

struct ServerNamen {
    pa_threaded_mainloop* loop;
    QString ausgabe;
    QString eingang;
};

struct QuellenListe {
    pa_threaded_mainloop* loop;
    std::vector<PulseVerbindung::Quelle> quellen;
};

struct MonitorSuche {
    pa_threaded_mainloop* loop;
    std::optional<QString> monitor;
};

} // namespace

PulseVerbindung::PulseVerbindung(const char* clientName)
{
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        throw MeetingFehler(verbindungsFehler(QStringLiteral("kein Ereignisthread")));
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), clientName);
    if (!m_context) {
        pa_threaded_mainloop_free(m_loop);
        throw MeetingFehler(verbindungsFehler(QStringLiteral("kein Kontext")));
    }
    pa_context_set_state_callback(m_context, &kontextGeaendert, m_loop);
    pa_threaded_mainloop_lock(m_loop);
    QString fehler;
    if (pa_threaded_mainloop_start(m_loop) < 0) {
        fehler = QStringLiteral("Ereignisthread startet nicht");
    } else if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        fehler = letzterFehler();
    } else {
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (state == PA_CONTEXT_READY)
                break;
            if (!PA_CONTEXT_IS_GOOD(state)) {
                fehler = letzterFehler();
                break;
            }
            pa_threaded_mainloop_wait(m_loop);
        }
    }
    pa_threaded_mainloop_unlock(m_loop);
    if (!fehler.isEmpty()) {
        aufraeumen();
        throw MeetingFehler(verbindungsFehler(fehler));
    }
}

PulseVerbindung::~PulseVerbindung()
{
    aufraeumen();
}

void PulseVerbindung::aufraeumen()
{
    if (m_context) {
        pa_threaded_mainloop_lock(m_loop);
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_threaded_mainloop_unlock(m_loop);
    }
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_context)
        pa_context_unref(m_context);
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
    m_context = nullptr;
    m_loop = nullptr;
}

PulseVerbindung::Sperre::Sperre(PulseVerbindung& v) : m_loop(v.loop())
{
    pa_threaded_mainloop_lock(m_loop);
}

PulseVerbindung::Sperre::~Sperre()
{
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseVerbindung::warte(pa_operation* op)
{
    if (!op)
        return;
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(m_loop);
    pa_operation_unref(op);
}

QString PulseVerbindung::letzterFehler() const
{
    return fehlerText(pa_context_errno(m_context));
}

QString PulseVerbindung::fehlerText(int paFehler)
{
    switch (paFehler) {
    case PA_ERR_CONNECTIONREFUSED:
        return systemFehlerText(ECONNREFUSED);
    case PA_ERR_CONNECTIONTERMINATED:
        return QCoreApplication::translate("kx::Recorder", "Die Verbindung zum Audiodienst ist abgebrochen");
    case PA_ERR_KILLED:
        return QCoreApplication::translate("kx::Recorder", "Das Gerät wurde entfernt");
    case PA_ERR_NOENTITY:
        return QCoreApplication::translate("kx::Recorder", "Das Gerät ist nicht vorhanden");
    case PA_ERR_ACCESS:
        return systemFehlerText(EACCES);
    case PA_ERR_TIMEOUT:
        return systemFehlerText(ETIMEDOUT);
    case PA_ERR_INVALIDSERVER:
        return QCoreApplication::translate("kx::Recorder", "Ungültige Adresse des Audiodienstes");
    case PA_ERR_NOTSUPPORTED:
        return QCoreApplication::translate("kx::Recorder", "Vom Audiodienst nicht unterstützt");
    default:
        return QCoreApplication::translate("kx::Recorder", "Fehler des Audiodienstes (%1)").arg(paFehler);
    }
}

std::pair<QString, QString> PulseVerbindung::standardNamen()
{
    ServerNamen namen{m_loop, {}, {}};
    Sperre sperre(*this);
    warte(pa_context_get_server_info(
        m_context,
        [](pa_context*, const pa_server_info* info, void* daten) {
            auto* n = static_cast<ServerNamen*>(daten);
            if (info) {
                n->ausgabe = QString::fromUtf8(info->default_sink_name ? info->default_sink_name : "");
                n->eingang = QString::fromUtf8(info->default_source_name ? info->default_source_name : "");
            }
            pa_threaded_mainloop_signal(n->loop, 0);
        },
        &namen));
    return {namen.ausgabe, namen.eingang};
}

QString PulseVerbindung::standardAusgabe()
{
    return standardNamen().first;
}

QString PulseVerbindung::standardEingang()
{
    return standardNamen().second;
}

std::optional<QString> PulseVerbindung::monitorVon(const QString& ausgabe)
{
    MonitorSuche suche{m_loop, std::nullopt};
    const QByteArray name = ausgabe.toUtf8();
    Sperre sperre(*this);
    warte(pa_context_get_sink_info_by_name(
        m_context, name.constData(),
        [](pa_context*, const pa_sink_info* info, int eol, void* daten) {
            auto* s = static_cast<MonitorSuche*>(daten);
            if (info && info->monitor_source_name)
                s->monitor = QString::fromUtf8(info->monitor_source_name);
            if (eol != 0)
                pa_threaded_mainloop_signal(s->loop, 0);
        },
        &suche));
    return suche.monitor;
}

std::vector<PulseVerbindung::Quelle> PulseVerbindung::quellen()
{
    QuellenListe liste{m_loop, {}};
    Sperre sperre(*this);
    warte(pa_context_get_source_info_list(
        m_context,
        [](pa_context*, const pa_source_info* info, int eol, void* daten) {
            auto* l = static_cast<QuellenListe*>(daten);
            if (info && eol == 0) {
                Quelle q;
                q.name = QString::fromUtf8(info->name);
                q.beschreibung = QString::fromUtf8(info->description ? info->description : info->name);
                q.hardware = (info->flags & PA_SOURCE_HARDWARE) != 0;
                q.monitor = info->monitor_of_sink != PA_INVALID_INDEX;
                const char* driver = info->driver ? info->driver : "";
                const char* master = pa_proplist_gets(info->proplist, "device.master_device");
                if (QByteArray(driver).contains("echo-cancel") && master)
                    q.echoMaster = QString::fromUtf8(master);
                q.rate = int(info->sample_spec.rate);
                q.kanaele = int(info->sample_spec.channels);
                l->quellen.push_back(std::move(q));
            }
            if (eol != 0)
                pa_threaded_mainloop_signal(l->loop, 0);
        },
        &liste));
    return liste.quellen;
}

} // namespace kx
