/*
 * Opens an X connection of its own, creates and maps one window through it, and lets a test change
 * that window or ask the server about windows inside it. Requests that expect no answer are
 * flushed at once, since they could otherwise sit in the output buffer; queries block until their
 * reply arrives. isValid() has to be checked first, as the other calls need a working connection
 * and a window.
 */
#ifndef HOSTSTANDIN_H
#define HOSTSTANDIN_H

#include <QList>
#include <QRect>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// A stand-in for the screen-saver host's preview window: a plain X window
// on the root window that the test resizes and destroys as a host would.
class HostStandIn
{
public:
    HostStandIn(const QRect &geometry)
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(c()))
            return;
        // This is the server's first screen, whichever one the display name prefers.
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c())).data;
        m_root = screen->root;
        m_window = xcb_generate_id(c());
        xcb_create_window(c(), XCB_COPY_FROM_PARENT, m_window, m_root, geometry.x(), geometry.y(),
                          geometry.width(), geometry.height(), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        xcb_map_window(c(), m_window);
        xcb_flush(c());
    }

    // Stays false when the connection failed, because the constructor then returns before an id is
    // generated. It does not change after destroy().
    bool isValid() const { return m_window != 0; }
    quint32 id() const { return m_window; }

    void resize(int width, int height)
    {
        const quint32 size[] = {quint32(width), quint32(height)};
        xcb_configure_window(c(), m_window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        xcb_flush(c());
    }

    void destroy()
    {
        xcb_destroy_window(c(), m_window);
        xcb_flush(c());
    }

    // Geometries of the host's child windows, relative to the host.
    QList<QRect> children()
    {
        QList<QRect> rects;
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c(), xcb_query_tree(c(), m_window), nullptr));
        if (!tree)
            return rects;
        // The array lies inside the reply, so tree has to live until the loop is done.
        const xcb_window_t *child = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const Reply<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(c(), xcb_get_geometry(c(), child[i]), nullptr));
            // A child may vanish between the two queries; it is then left out.
            if (geometry)
                rects.append(QRect(geometry->x, geometry->y, geometry->width, geometry->height));
        }
        return rects;
    }

    // A window's rectangle on the root window.
    QRect rootGeometry(xcb_window_t window)
    {
        const Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c(), xcb_get_geometry(c(), window), nullptr));
        // The window's own x and y are relative to its parent, so its corner is translated to the
        // root instead: without borders, a child at (10, 5) in a host at (20, 20) gives (30, 25).
        const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            c(), xcb_translate_coordinates(c(), window, m_root, 0, 0), nullptr));
        if (!geometry || !origin)
            return QRect();
        return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }

private:
    // xcb allocates replies with malloc, so they need free rather than delete.
    struct Free
    {
        void operator()(void *reply) const { std::free(reply); }
    };
    struct Disconnect
    {
        void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
    };
    template<typename T>
    using Reply = std::unique_ptr<T, Free>;

    xcb_connection_t *c() const { return m_connection.get(); }

    // Closing the connection also makes the server destroy a window that destroy() was not called
    // for.
    std::unique_ptr<xcb_connection_t, Disconnect> m_connection;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
};

#endif
