/*
 * Performs real drags over X11 into the project view, with a source that writes the dropped file
 * itself, and checks the stored document, the error text and the drop log. The source speaks XDND
 * from its own thread and connection: it sends enter and position, answers an accepting status
 * with the drop, serves the selection request by saving the file, and ends when the target reports
 * that it has finished. The test thread learns the outcome through the source's atomics, so it may
 * read the result only once fertig() is true.
 */
#include "ui/overview/DateiZusage.h"
#include "ui/overview/DokumentEingang.h"
#include "ui/overview/DropZiel.h"
#include "ui/project/ProjectDetail.h"

#include "UebersichtFixture.h"
#include "support/UnterX.h"
#include "support/Warten.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QScrollArea>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// A drag source of its own, as a mail program is one: on an X connection
// of its own, in a thread of its own (the target waits for its answer), it
// drags one mail over a point of the screen, offers it through the
// direct-save protocol and, asked to save, writes the file where the
// target said and answers `antwort`.
class DirektSpeichernQuelle {
public:
    DirektSpeichernQuelle(QByteArray name, QByteArray inhalt, QByteArray antwort)
        : m_name(std::move(name))
        , m_inhalt(std::move(inhalt))
        , m_antwort(std::move(antwort))
    {
    }
    // The thread works on this object's members, so it has to end before they go; destroying a
    // std::thread that is still joinable would also terminate the program. The join can last until
    // the deadline in ablauf().
    ~DirektSpeichernQuelle()
    {
        if (m_faden.joinable())
            m_faden.join();
    }

    // Good for one drag per object: assigning to a thread that is still joinable terminates the
    // program, and m_fertig is never reset.
    void ziehen(xcb_window_t ziel, QPoint punkt)
    {
        m_faden = std::thread([this, ziel, punkt] { lauf(ziel, punkt); });
    }
    bool fertig() const { return m_fertig; }
    // What went wrong, or empty.
    std::string fehler() const { return m_fertig ? m_fehler : "läuft noch"; }
    bool angenommen() const { return m_angenommen; }

private:
    struct Atome {
        xcb_atom_t enter, position, status, drop, finished, auswahl, kopieren, direkt, text;
    };

    // The 0 lets the server create a name it does not know yet. The reply is malloc'd by xcb and
    // belongs to the caller.
    static xcb_atom_t atom(xcb_connection_t* c, const char* name)
    {
        auto* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t wert = a ? a->atom : xcb_atom_t(XCB_NONE);
        std::free(a);
        return wert;
    }

    static void senden(xcb_connection_t* c, xcb_window_t ziel, xcb_atom_t typ, std::array<uint32_t, 5> daten)
    {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.window = ziel;
        e.format = 32;
        e.type = typ;
        std::memcpy(e.data.data32, daten.data(), sizeof e.data.data32);
        xcb_send_event(c, 0, ziel, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        // xcb only queues requests; without the flush the message could stay in the buffer while
        // the loop waits for an answer to it.
        xcb_flush(c);
    }

    void lauf(xcb_window_t ziel, QPoint punkt)
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            m_fehler = "keine X-Verbindung";
            m_fertig = true;
            return;
        }
        // The result is stored before m_fertig is set, since another thread reads it as soon as
        // the flag is true.
        m_fehler = ablauf(c, ziel, punkt);
        xcb_disconnect(c);
        m_fertig = true;
    }

    std::string ablauf(xcb_connection_t* c, xcb_window_t ziel, QPoint punkt)
    {
        // Filled by position, so the names must keep the order in which Atome declares its
        // members.
        const Atome a{atom(c, "XdndEnter"),    atom(c, "XdndPosition"),   atom(c, "XdndStatus"),
                      atom(c, "XdndDrop"),     atom(c, "XdndFinished"),   atom(c, "XdndSelection"),
                      atom(c, "XdndActionCopy"), atom(c, "XdndDirectSave0"), atom(c, "text/plain")};
        xcb_screen_t* schirm = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t quelle = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, quelle, schirm->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        // Under direct save this property first carries the offered file name; the target later
        // replaces it with the address to save to, which behandeln() reads back.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, quelle, a.direkt, a.text, 8, uint32_t(m_name.size()), m_name.constData());
        // Ownership comes before the enter message, because the target asks the selection's owner
        // for the data.
        xcb_set_selection_owner(c, quelle, a.auswahl, XCB_CURRENT_TIME);
        // The top byte announces XDND version 5. Bit 0 stays clear, as the single offered type
        // fits into the message's three type slots.
        senden(c, ziel, a.enter, {quelle, 5u << 24, a.direkt, 0, 0});
        // Root coordinates share one word, x in the upper 16 bits and y in the lower: (300, 200)
        // becomes 300 * 65536 + 200 = 19661000.
        senden(c, ziel, a.position, {quelle, 0, uint32_t(punkt.x() << 16 | punkt.y()), XCB_CURRENT_TIME, a.kopieren});

        const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < frist) {
            // Polls instead of blocking, so that a silent target ends in an error after 20 seconds
            // and not in a thread that can never be joined.
            xcb_generic_event_t* e = xcb_poll_for_event(c);
            if (!e) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            const std::string ende = behandeln(c, a, quelle, e);
            std::free(e);
            if (ende == "fertig")
                return {};
            if (!ende.empty())
                return ende;
        }
        return "kein XdndFinished";
    }

    // "fertig" at the end, another text on a fault, empty to go on.
    std::string behandeln(xcb_connection_t* c, const Atome& a, xcb_window_t quelle, xcb_generic_event_t* e)
    {
        // X sets the top bit on events that came through SendEvent. A client message (33) sent by
        // the target arrives as 161, and the mask makes it 33 again.
        const int art = e->response_type & 0x7f;
        if (art == XCB_CLIENT_MESSAGE) {
            const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
            // Bit 0 of the second word says whether the target accepts, in the status as in the
            // finished message. The first word of the status names the window that gets the drop.
            if (m->type == a.status) {
                if (!(m->data.data32[1] & 1))
                    return "Ziel nimmt den Zug nicht an";
                senden(c, m->data.data32[0], a.drop, {quelle, 0, XCB_CURRENT_TIME, 0, 0});
            } else if (m->type == a.finished) {
                m_angenommen = m->data.data32[1] & 1;
                return "fertig";
            }
            return {};
        }
        if (art != XCB_SELECTION_REQUEST)
            return {};
        const auto* r = reinterpret_cast<xcb_selection_request_event_t*>(e);
        xcb_selection_notify_event_t antwort{};
        antwort.response_type = XCB_SELECTION_NOTIFY;
        antwort.time = r->time;
        antwort.requestor = r->requestor;
        antwort.selection = r->selection;
        antwort.target = r->target;
        // A notify without a property means refusal, so a request for any target other than direct
        // save is answered with a no instead of being left hanging.
        antwort.property = XCB_NONE;
        if (r->target == a.direkt) {
            // Saves where the target's address in the property points.
            auto* wert = xcb_get_property_reply(c, xcb_get_property(c, 0, quelle, a.direkt, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
            const QByteArray adresse = wert ? QByteArray(static_cast<const char*>(xcb_get_property_value(wert)),
                                                         xcb_get_property_value_length(wert))
                                            : QByteArray();
            std::free(wert);
            // The file object dies at the end of this block, which flushes and closes the file
            // before the "S" goes out; the target may read it as soon as it sees that answer.
            if (m_antwort == "S") {
                QFile datei(QUrl::fromEncoded(adresse).toLocalFile());
                if (!datei.open(QIODevice::WriteOnly) || datei.write(m_inhalt) != m_inhalt.size())
                    return "kann nicht speichern: " + adresse.toStdString();
            }
            // Old requestors may name no property; the convention is then to use the target atom.
            // The property is written before the notify that tells the requestor to fetch it.
            const xcb_atom_t prop = r->property != XCB_NONE ? r->property : r->target;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, prop, a.text, 8, uint32_t(m_antwort.size()),
                                m_antwort.constData());
            antwort.property = prop;
        }
        xcb_send_event(c, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&antwort));
        xcb_flush(c);
        return {};
    }

    QByteArray m_name;
    QByteArray m_inhalt;
    QByteArray m_antwort;
    std::thread m_faden;
    std::atomic<bool> m_fertig = false;
    std::atomic<bool> m_angenommen = false;
    std::string m_fehler;
};

class DirektSpeichernTest : public UebersichtFixture {
protected:
    QJsonArray dokumenteAufPlatte(const QString& id) { return aufPlatte(id).value(u"dokumente"_s).toArray(); }

    // Drags from a source of its own onto the main column of the screen.
    void ziehen(ProjectDetail& s, DirektSpeichernQuelle& quelle)
    {
        // The point lies in the column's viewport but is given in global coordinates, while the
        // messages go to the top-level window.
        QWidget* ziel = s.hauptScroll()->viewport();
        const QPoint punkt = ziel->mapToGlobal(ziel->rect().center());
        quelle.ziehen(xcb_window_t(s.window()->winId()), punkt);
        ASSERT_TRUE(warteBis([&] { return quelle.fertig(); }));
        EXPECT_EQ(quelle.fehler(), "");
    }
};

// A mail program on X hands a mail over by the direct-save protocol: the
// target names a file in a new drop folder, the source saves it there and
// answers "S"; the file becomes a document. A source that answers "F"
// saved nothing: the drop is refused with a German reason.
TEST_F(DirektSpeichernTest, MailSavedByTheSourceBecomesADocument)
{
    if (!aufX()) {
        unterX();
        return;
    }
    const QString id = projekt([](Project& p) { p.startplanAnlegen(); });
    ProjectDetail& s = oeffnen(*projects->project(id));
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));

    DirektSpeichernQuelle mail("Angebot Nordwerk.eml", "Subject: Angebot\r\n\r\nMailtext aus dem Programm\r\n", "S");
    ziehen(s, mail);
    EXPECT_TRUE(mail.angenommen());
    // Waits for both the saved entry and an idle intake, because the checks below also expect the
    // drop folder to be gone.
    ASSERT_TRUE(warteBis([&] { return dokumenteAufPlatte(id).size() == 1 && s.dokumentEingang()->laufend() == 0; }));
    const QJsonArray dokumente = dokumenteAufPlatte(id);
    EXPECT_EQ(dokumente[0][u"name"_s].toString(), u"Angebot Nordwerk.eml"_s);
    EXPECT_TRUE(dokumente[0][u"text"_s].toString().contains(u"Mailtext aus dem Programm"_s));
    EXPECT_TRUE(dokumente[0][u"originalPath"_s].toString().startsWith(QDir(QDir::tempPath()).filePath(u"kontx-drop-"_s)));
    EXPECT_EQ(s.tab(), ProjectTab::wissen);
    // Its folder is gone once the file is read.
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({u"kontx-drop-*"_s}, QDir::Dirs), QStringList());

    // With "F" the source writes no file, so the number of stored documents has to stay at 1.
    DirektSpeichernQuelle versagt("Zweite.eml", "x", "F");
    ziehen(s, versagt);
    ASSERT_TRUE(warteBis([&] { return s.dokumentEingang()->docError().has_value(); }));
    EXPECT_EQ(s.dokumentEingang()->docError(), u"Das Programm, aus dem gezogen wurde, hat die Datei nicht gespeichert."_s);
    EXPECT_EQ(dokumenteAufPlatte(id).size(), 1);

    QFile log(DropZiel::logPfad());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString inhalt = QString::fromUtf8(log.readAll());
    // Each pattern spans a line break, so a heading counts only with its detail directly beneath
    // it.
    EXPECT_TRUE(inhalt.contains(u"] performDrag: urls=0 receivers=1\n  XdndDirectSave0\n"_s)) << inhalt.toStdString();
    EXPECT_TRUE(inhalt.contains(u"] legacy geliefert (tries=2)\n  Angebot Nordwerk.eml\n"_s)) << inhalt.toStdString();
}

} // namespace
} // namespace kx::test
