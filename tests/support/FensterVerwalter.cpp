/*
 * Acts as a minimal window manager on one X display: it claims the root window, publishes the
 * properties clients look for, and then answers their requests from a thread of its own. Setup
 * runs in the constructor's thread and the loop starts only once the claim succeeded, so the two
 * never use the focus state at the same time. Windows are mapped and configured as they ask, but
 * get the focus only through an activation message. The destructor stops the loop before it gives
 * up the connection.
 */
#include "FensterVerwalter.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kx::test {

namespace {

xcb_atom_t atom(xcb_connection_t* x, const char* name)
{
    xcb_intern_atom_reply_t* antwort =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name), nullptr);
    // Without a reply the result is XCB_ATOM_NONE; the reply belongs to the caller and is freed
    // here.
    const xcb_atom_t a = antwort ? antwort->atom : XCB_ATOM_NONE;
    std::free(antwort);
    return a;
}

void fensterSetzen(xcb_connection_t* x, xcb_window_t w, xcb_atom_t eigenschaft, const std::vector<uint32_t>& werte,
                   xcb_atom_t typ)
{
    // Format 32 makes the length a count of 32-bit items, not of bytes.
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, w, eigenschaft, typ, 32, uint32_t(werte.size()), werte.data());
}

} // namespace

FensterVerwalter::FensterVerwalter(const QByteArray& anzeige)
{
    int bildschirm = 0;
    m_x = xcb_connect(anzeige.constData(), &bildschirm);
    // xcb_connect returns an object even on failure, so the error has to be asked for, and the
    // destructor can disconnect in either case.
    if (xcb_connection_has_error(m_x)) {
        m_fehler = QStringLiteral("keine Verbindung zu %1").arg(QString::fromLatin1(anzeige));
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_x));
    // Steps to the screen the display name selects: for ":1.0" the number is 0 and the first root
    // is taken.
    for (int i = 0; i < bildschirm && it.rem; ++i)
        xcb_screen_next(&it);
    m_wurzel = it.data->root;
    if (uebernehmen())
        m_faden = std::thread([this] { laufen(); });
}

FensterVerwalter::~FensterVerwalter()
{
    // The thread uses the connection until it ends, so it is joined before the disconnect; the
    // wait in the loop delays this by about 20 ms at most.
    m_halt = true;
    if (m_faden.joinable())
        m_faden.join();
    xcb_disconnect(m_x);
}

bool FensterVerwalter::uebernehmen()
{
    const uint32_t maske = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // X lets only one client select substructure redirect on a root window. The checked request
    // waits for the server's verdict, so a refusal is known before anything is published.
    if (xcb_generic_error_t* f =
            xcb_request_check(m_x, xcb_change_window_attributes_checked(m_x, m_wurzel, XCB_CW_EVENT_MASK, &maske))) {
        std::free(f);
        m_fehler = QStringLiteral("ein anderer Fenstermanager läuft schon");
        return false;
    }
    m_aktiv = atom(m_x, "_NET_ACTIVE_WINDOW");
    const xcb_atom_t pruefen = atom(m_x, "_NET_SUPPORTING_WM_CHECK");

    // Clients find a window manager by its check window and read what it supports.
    m_leer = xcb_generate_id(m_x);
    xcb_create_window(m_x, XCB_COPY_FROM_PARENT, m_leer, m_wurzel, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // X refuses the input focus to a window that is not viewable, so the check window is mapped
    // before fokus() falls back on it.
    xcb_map_window(m_x, m_leer);
    fensterSetzen(m_x, m_wurzel, pruefen, {m_leer}, XCB_ATOM_WINDOW);
    fensterSetzen(m_x, m_leer, pruefen, {m_leer}, XCB_ATOM_WINDOW);
    fensterSetzen(m_x, m_wurzel, atom(m_x, "_NET_SUPPORTED"), {m_aktiv, pruefen}, XCB_ATOM_ATOM);
    fokus(XCB_WINDOW_NONE);
    xcb_flush(m_x);
    return true;
}

void FensterVerwalter::laufen()
{
    pollfd warten{.fd = xcb_get_file_descriptor(m_x), .events = POLLIN, .revents = 0};
    while (!m_halt && !xcb_connection_has_error(m_x)) {
        // Events already read into xcb's queue no longer wake poll(), so the queue is emptied
        // before waiting.
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_x)) {
            ereignis(e);
            std::free(e);
        }
        // Requests made while handling events are only buffered; they must go out before the
        // thread sleeps.
        xcb_flush(m_x);
        // The timeout lets the loop notice m_halt even when no event arrives.
        poll(&warten, 1, 20);
    }
}

void FensterVerwalter::ereignis(const void* roh)
{
    const auto* e = static_cast<const xcb_generic_event_t*>(roh);
    // The top bit marks events sent by another client, as activation messages are; masking it
    // gives the plain type.
    switch (e->response_type & 0x7f) {
    case XCB_MAP_REQUEST:
        // Mapped where it asked, and not focused: that takes a request.
        xcb_map_window(m_x, reinterpret_cast<const xcb_map_request_event_t*>(e)->window);
        break;
    case XCB_CONFIGURE_REQUEST: {
        const auto* k = reinterpret_cast<const xcb_configure_request_event_t*>(e);
        // The values in the order of their mask bits, as the request carries them.
        const std::array<std::pair<uint16_t, uint32_t>, 7> felder{{
            {XCB_CONFIG_WINDOW_X, uint32_t(k->x)},
            {XCB_CONFIG_WINDOW_Y, uint32_t(k->y)},
            {XCB_CONFIG_WINDOW_WIDTH, k->width},
            {XCB_CONFIG_WINDOW_HEIGHT, k->height},
            {XCB_CONFIG_WINDOW_BORDER_WIDTH, k->border_width},
            {XCB_CONFIG_WINDOW_SIBLING, k->sibling},
            {XCB_CONFIG_WINDOW_STACK_MODE, k->stack_mode},
        }};
        // The server reads as many values as the mask has bits, without gaps: a request for x and
        // width (mask 1 | 4) must carry exactly those two.
        std::vector<uint32_t> werte;
        for (const auto& [bit, wert] : felder)
            if (k->value_mask & bit)
                werte.push_back(wert);
        xcb_configure_window(m_x, k->window, k->value_mask, werte.data());
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto* n = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (n->type == m_aktiv && n->format == 32) {
            const uint32_t oben = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(m_x, n->window, XCB_CONFIG_WINDOW_STACK_MODE, &oben);
            fokus(n->window);
        }
        break;
    }
    // A focused window that is destroyed while mapped reports both events; the first clears
    // m_fokus, so the second finds no match.
    case XCB_UNMAP_NOTIFY:
        if (reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window == m_fokus)
            fokus(XCB_WINDOW_NONE);
        break;
    case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window == m_fokus)
            fokus(XCB_WINDOW_NONE);
        break;
    default:
        break;
    }
}

void FensterVerwalter::fokus(unsigned fenster)
{
    m_fokus = fenster;
    // No window: the check window takes the keys, so none reaches a window under the pointer.
    xcb_set_input_focus(m_x, XCB_INPUT_FOCUS_POINTER_ROOT, fenster ? fenster : m_leer, XCB_CURRENT_TIME);
    // The property names the window itself, or 0 when there is none; the check window holding the
    // keys is not announced as active.
    fensterSetzen(m_x, m_wurzel, m_aktiv, {fenster}, XCB_ATOM_WINDOW);
}

} // namespace kx::test
