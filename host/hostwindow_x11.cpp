/*
 * Serves the HostWindow calls over one shared XCB connection, opened on first use. Each request is
 * followed by a wait for its reply or error, which becomes the returned bool. watch() selects
 * structure events on that connection and takeChanges() drains them, so a window's changes are
 * heard only after watch() has succeeded for it.
 */
#include "hostwindow.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// A connection of our own: Qt reports foreign windows as 0 x 0, and xcb
// returns errors per request, so a vanished host never aborts the program.
namespace {

struct ConnectionDeleter
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

xcb_connection_t *connection()
{
    // xcb_connect never returns null, even on failure, so the error state is tested on every call.
    // A connection that breaks is not reopened.
    static const std::unique_ptr<xcb_connection_t, ConnectionDeleter> connection(xcb_connect(nullptr, nullptr));
    return xcb_connection_has_error(connection.get()) ? nullptr : connection.get();
}

struct ReplyDeleter
{
    void operator()(void *reply) const { std::free(reply); }
};

template<typename T>
using Reply = std::unique_ptr<T, ReplyDeleter>;

// Takes the reply and frees any error, so failed requests queue nothing.
template<typename T, typename Cookie, typename ReplyFunction>
Reply<T> reply(xcb_connection_t *c, Cookie cookie, ReplyFunction function)
{
    // On failure the function returns null and fills this in; both blocks come from malloc and are
    // the caller's to free.
    xcb_generic_error_t *error = nullptr;
    Reply<T> result(function(c, cookie, &error));
    std::free(error);
    return result;
}

bool fitsXid(HostWindow::Handle window)
{
    // X window ids have 32 bits and 0 names no window. Unchecked, the later casts would turn
    // 0x100000001 into window 1.
    return window != 0 && window <= 0xffffffffu;
}

} // namespace

bool HostWindow::setParent(WId child, Handle parent)
{
    xcb_connection_t *c = connection();
    if (!c || !fitsXid(parent))
        return false;
    const xcb_void_cookie_t cookie
        = xcb_reparent_window_checked(c, xcb_window_t(child), xcb_window_t(parent), 0, 0);
    // Waits for the server's verdict; null means success. The checked request keeps its error out
    // of the event queue.
    const Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
    return !error;
}

bool HostWindow::clientSize(Handle window, QSize *size)
{
    xcb_connection_t *c = connection();
    if (!c || !fitsXid(window))
        return false;
    const auto geometry = reply<xcb_get_geometry_reply_t>(
        c, xcb_get_geometry(c, xcb_window_t(window)), xcb_get_geometry_reply);
    if (!geometry)
        return false;
    *size = QSize(geometry->width, geometry->height);
    return true;
}

bool HostWindow::isWindow(Handle window)
{
    xcb_connection_t *c = connection();
    if (!c || !fitsXid(window))
        return false;
    const auto attributes = reply<xcb_get_window_attributes_reply_t>(
        c, xcb_get_window_attributes(c, xcb_window_t(window)), xcb_get_window_attributes_reply);
    // A window that does not exist gives an error and hence no reply.
    return bool(attributes);
}

bool HostWindow::watch(Handle window)
{
    xcb_connection_t *c = connection();
    if (!c || !fitsXid(window))
        return false;
    // Other clients may watch too: structure events go to every client that asks.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const xcb_void_cookie_t cookie
        = xcb_change_window_attributes_checked(c, xcb_window_t(window), XCB_CW_EVENT_MASK, &mask);
    const Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
    return !error;
}

void HostWindow::takeChanges(Handle window, QSize *newSize, bool *gone)
{
    *gone = false;
    xcb_connection_t *c = connection();
    if (!c)
        return;
    // Empties the whole queue and drops events of other windows, so only one window can be
    // followed at a time. Of several size changes the last one stays.
    while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
        // The top bit marks events sent by another client: 150 becomes 22, a configure event.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CONFIGURE_NOTIFY) {
            const auto *configure = reinterpret_cast<const xcb_configure_notify_event_t *>(event.get());
            if (configure->window == window)
                *newSize = QSize(configure->width, configure->height);
        } else if (type == XCB_DESTROY_NOTIFY) {
            const auto *destroy = reinterpret_cast<const xcb_destroy_notify_event_t *>(event.get());
            if (destroy->window == window)
                *gone = true;
        }
    }
    // Once the connection is lost no destroy event can arrive, so the window counts as gone.
    if (xcb_connection_has_error(c))
        *gone = true;
}
